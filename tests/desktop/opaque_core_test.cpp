// A raster drawn as its opaque middle plus a blended rim looks exactly like the raster blended
// whole, and the middle found is the largest fully opaque rectangle.

#include "platform/sdl/opaque_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/texture_upload.h"

namespace tabby {
namespace {

// Checks the opaque middle of a raster in two steps: first the search for the largest opaque
// rectangle, on drawn masks and against brute force, then the upload and drawing built on it.
// Masks written as text become ARGB surfaces, whose pixels are reached through Row by the pitch in
// bytes, as a row may be longer than its pixels. The drawing tests use a software renderer on a
// hidden window and compare pixels read back, so blending in parts must match blending whole byte
// for byte.
std::uint32_t* Row(SDL_Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch);
}

// Rows of '#' (opaque), '+' (half see-through) and '.' (clear) as an ARGB8888 surface.
SurfaceHandle Mask(const std::vector<std::string>& rows) {
    // The width is taken from the first row, so there must be at least one row and all must be
    // equally long.
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // The colour bits are the same for all three signs, so only alpha tells them apart:
            // '#' gives 0xFF336699 and '+' 0x80336699.
            Row(*s, y)[x] = (c == '#' ? 0xFF000000u : c == '+' ? 0x80000000u : 0u) | 0x00336699u;
        }
    }
    return s;
}

struct RectCase {
    const char* name;
    std::vector<std::string> rows;
    SDL_Rect want;
};

TEST(OpaqueCore, FindsTheLargestFullyOpaqueRectangle) {
    // Each shape has one clear winner, so its position can be checked too. In the wide case 4 x 2
    // = 8 beats the column's 4, in the L 2 x 4 = 8 beats the foot's 4, and in the rounded tile 4 x
    // 4 = 16 beats the middle band's 12.
    const RectCase cases[] = {
        {"all clear", {"...", "..."}, {0, 0, 0, 0}},
        {"all opaque", {"###", "###"}, {0, 0, 3, 2}},
        {"a half see-through pixel breaks it", {"####", "#+##", "####"}, {2, 0, 2, 3}},
        {"wide beats tall", {"#.....", "#.....", "#.####", "#.####"}, {2, 2, 4, 2}},
        {"an L shape", {"##..", "##..", "##..", "####"}, {0, 0, 2, 4}},
        {"a rounded tile", {".####.", "######", "######", ".####."}, {1, 0, 4, 4}},
    };
    for (const RectCase& c : cases) {
        SurfaceHandle s = Mask(c.rows);
        const SDL_Rect r = LargestOpaqueRect(*s);
        EXPECT_EQ(r.w * r.h, c.want.w * c.want.h) << c.name;
        // With nothing opaque only the zero area is checked, not where the empty rectangle lies.
        if (c.want.w * c.want.h == 0) continue;
        EXPECT_EQ(r.x, c.want.x) << c.name;
        EXPECT_EQ(r.y, c.want.y) << c.name;
        EXPECT_EQ(r.w, c.want.w) << c.name;
        EXPECT_EQ(r.h, c.want.h) << c.name;
    }
}

TEST(OpaqueCore, FindsAsLargeARectangleAsTryingEveryOne) {
    // Small random masks, mostly opaque as tiles are, against every rectangle tried in turn.
    std::mt19937 random(12345);
    // The fixed seed gives the same 200 masks on every run, so a failure can be repeated.
    for (int round = 0; round < 200; ++round) {
        // Widths of 1 to 9 and heights of 1 to 7 include single rows, single columns and single
        // pixels.
        const int w = 1 + static_cast<int>(random() % 9), h = 1 + static_cast<int>(random() % 7);
        std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '#'));
        for (auto& row : rows) {
            // About one pixel in four is not opaque, split evenly between clear and half
            // see-through; both must stop a rectangle.
            for (char& c : row) c = random() % 4 == 0 ? (random() % 2 ? '.' : '+') : '#';
        }
        // The right and bottom ends are exclusive, which is why r.x + r.w and r.y + r.h can be
        // passed in directly below.
        const auto opaque = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#') return false;
                }
            }
            return true;
        };
        int largest = 0;
        for (int y0 = 0; y0 < h; ++y0) {
            for (int x0 = 0; x0 < w; ++x0) {
                // Starting one past y0 leaves out empty rectangles, so `largest` stays 0 only when
                // no pixel is opaque.
                for (int y1 = y0 + 1; y1 <= h; ++y1) {
                    for (int x1 = x0 + 1; x1 <= w; ++x1) {
                        if (opaque(x0, y0, x1, y1)) largest = std::max(largest, (x1 - x0) * (y1 - y0));
                    }
                }
            }
        }
        SurfaceHandle s = Mask(rows);
        const SDL_Rect r = LargestOpaqueRect(*s);
        std::string shown;
        for (const auto& row : rows) shown += row + "\n";
        EXPECT_EQ(r.w * r.h, largest) << shown;
        if (r.w * r.h > 0) {
            // Several rectangles may share the largest area, so the test asks for the right area
            // and full opacity, not for one position.
            EXPECT_TRUE(opaque(r.x, r.y, r.x + r.w, r.y + r.h)) << shown;
        }
    }
}

class OpaqueCoreDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the video system starts, because SDL chooses its driver then; the dummy
        // driver needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_.reset(SDL_CreateWindow("core", 0, 0, 64, 64, SDL_WINDOW_HIDDEN));
        ASSERT_TRUE(window_);
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        ASSERT_TRUE(renderer_);
    }
    void TearDown() override {
        // The renderer goes before the window it draws to, and both go before the video system.
        renderer_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The window after a fill and `draw`, as RGBA bytes.
    template <class Draw>
    std::vector<std::uint8_t> Drawn(Draw draw) {
        // Both drawings start from the same fill, since the see-through rim mixes with whatever
        // lies beneath it.
        SDL_SetRenderDrawColor(renderer_.get(), 200, 120, 40, 255);
        SDL_RenderClear(renderer_.get());
        draw();
        std::vector<std::uint8_t> pixels(64 * 64 * 4);
        // Read straight after drawing and without presenting, as SDL does not keep the back
        // buffer's contents past a present.
        SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 64 * 4);
        return pixels;
    }
    WindowHandle window_;
    RendererHandle renderer_;
};

TEST_F(OpaqueCoreDrawing, AnUploadIsOpaqueOnlyWithoutASingleSeeThroughPixel) {
    // The see-through pixel sits at the start, at the end or inside, so a scan that skips a place
    // is caught. A width of 67 leaves odd pixels over for any loop that works in blocks of two,
    // four or eight.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        bool opaque;
    } cases[] = {
        {"all opaque", {"#####", "#####", "#####"}, true},
        {"one pixel", {"#"}, true},
        {"half see-through first", {"+####", "#####", "#####"}, false},
        {"clear last", {"#####", "#####", "####."}, false},
        {"half see-through inside", {"#####", "##+##", "#####"}, false},
        {"a wide row, clear at its end", {std::string(67, '#'), std::string(66, '#') + "+"}, false},
    };
    for (const auto& c : cases) {
        SurfaceHandle s = Mask(c.rows);
        const Upload up = UploadSurface(renderer_.get(), s.get());
        ASSERT_TRUE(up.texture) << c.name;
        EXPECT_EQ(up.opaque, c.opaque) << c.name;
    }
}

TEST_F(OpaqueCoreDrawing, InPartsLooksExactlyLikeTheWholeRasterBlended) {
    // A tile with a soft, uneven rim and a shaded, fully opaque middle.
    SurfaceHandle tile(SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Distance to the nearest edge, 0 on the border itself. From 4 inward alpha is 255;
            // nearer the edge it is at most 3 * 60 + 10 = 190, so no rim pixel is opaque by
            // chance.
            const int rim = std::min({x, y, 39 - x, 29 - y});
            const std::uint32_t alpha = rim >= 4 ? 255 : static_cast<std::uint32_t>(rim * 60 + (x % 3) * 5);
            // The largest values are 39 * 6 = 234 for red and 29 * 8 = 232 for green, so neither
            // spills into the next channel.
            Row(*tile, y)[x] = alpha << 24 | static_cast<std::uint32_t>(x * 6) << 16 | static_cast<std::uint32_t>(y * 8) << 8 | 0x40u;
        }
    }
    Upload up = UploadSurface(renderer_.get(), tile.get(), kNoTint, true);
    ASSERT_TRUE(up.texture);
    ASSERT_FALSE(up.opaque);
    ASSERT_TRUE(up.core) << "the dummy window is RGB888, so the middle gets a texture of its own";
    // The middle is x 4 to 35 and y 4 to 25, which is 32 x 22.
    EXPECT_EQ(up.coreRect.w * up.coreRect.h, 32 * 22);
    SDL_SetTextureBlendMode(up.texture.get(), SDL_BLENDMODE_BLEND);
    // The middle can be copied without blending, because blending at alpha 255 gives the source
    // colour anyway.
    SDL_SetTextureBlendMode(up.core.get(), SDL_BLENDMODE_NONE);

    // Whole pixels and the tile's own size, so nothing is scaled or filtered, and it fits inside
    // the 64 x 64 window.
    const SDL_FRect at{7, 9, 40, 30};
    const auto whole = Drawn([&] { SDL_RenderCopyF(renderer_.get(), up.texture.get(), nullptr, &at); });
    const auto parts = Drawn([&] { CopyInParts(renderer_.get(), up.texture.get(), up.core.get(), up.coreRect, {40, 30}, at); });
    int differing = 0;
    // Compares single channel bytes, so even a difference of 1 in one colour counts.
    for (std::size_t i = 0; i < whole.size(); ++i) differing += whole[i] != parts[i];
    EXPECT_EQ(differing, 0);
    // And it did draw: the tile's middle is not the background.
    const std::size_t middle = (static_cast<std::size_t>(24) * 64 + 27) * 4;
    // Window pixel (27, 24) is tile pixel (20, 15), whose red is 20 * 6 = 120, while the
    // background's red is 200.
    EXPECT_NE(parts[middle], 200);
}

}  // namespace
}  // namespace tabby
