// Scaled copies through the scratch texture look exactly like the software renderer's own
// scaled copies: tinted, see-through, opaque, cut from a part of the raster, across the
// window's edges, and several in one frame.

#include "platform/sdl/scratch_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/sdl/texture_upload.h"

namespace tabby {
namespace {

// Compares ScratchCopier with SDL's software renderer by drawing the same copies with both and
// reading the window back. Straight copies must match byte for byte, while turned ones may differ
// within a counted tolerance. The fixture supplies the window, the renderer and two textures;
// Drawn does everything the two sides share, so only the copy function passed in differs. Each
// test also checks scratchCopies(), which shows whether the copier did the work itself or left it
// to SDL.
constexpr int kSide = 64;

// Steps by the pitch in bytes and only then casts, since a surface's rows may be padded beyond w *
// 4 bytes.
std::uint32_t* Row(SDL_Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch);
}

// A w x h ARGB8888 raster with colour gradients and, unless `opaque`, a soft see-through rim.
SurfaceHandle Raster(int w, int h, bool opaque) {
    SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int rim = std::min({x, y, w - 1 - x, h - 1 - y});
            const std::uint32_t alpha = opaque || rim >= 5 ? 255 : static_cast<std::uint32_t>(rim * 45 + (x % 4) * 7);
            // Packed as alpha, red, green, blue from the top byte down. At x 3, y 10 of the 40 x
            // 30 see-through raster: alpha 3 * 45 + 21 = 156, red 765 / 40 = 19, green 2550 / 30 =
            // 85, blue 30. The colours are not symmetric, so a missed flip shows up in a
            // comparison.
            Row(*s, y)[x] = alpha << 24 | static_cast<std::uint32_t>(x * 255 / w) << 16 |
                            static_cast<std::uint32_t>(y * 255 / h) << 8 | static_cast<std::uint32_t>((x * y) % 256);
        }
    }
    return s;
}

// The tint's alpha becomes the texture's alpha mod, apart from the alpha in its pixels. The
// texture pointer is not owned, so the upload behind it must outlive the draw.
struct Draw {
    SDL_Texture* texture;
    SDL_Color tint;
    SDL_BlendMode blend;
    std::optional<SDL_Rect> source;
    SDL_FRect dest;
};

class ScratchCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // Must precede the init below, which is when SDL chooses the driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_.reset(SDL_CreateWindow("scaled", 0, 0, kSide, kSide, SDL_WINDOW_HIDDEN));
        ASSERT_TRUE(window_);
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        ASSERT_TRUE(renderer_);
        // The temporary surface lives until the end of the statement, so it is still there while
        // UploadSurface reads it.
        clear_ = UploadSurface(renderer_.get(), Raster(40, 30, false).get());
        solid_ = UploadSurface(renderer_.get(), Raster(24, 20, true).get());
        ASSERT_TRUE(clear_.texture && solid_.texture);
        // The cases rely on one texture of each kind; if either flag came out otherwise, they
        // would not cover what their names say.
        ASSERT_FALSE(clear_.opaque);
        ASSERT_TRUE(solid_.opaque);
    }
    // Releases everything by hand, because the fixture's members are destroyed only after this
    // returns, when SDL's video is already shut down.
    void TearDown() override {
        clear_ = {};
        solid_ = {};
        renderer_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The window after a fill and `draws`, each copied by `copy`, as RGBA bytes.
    std::vector<std::uint8_t> Drawn(const std::vector<Draw>& draws,
                                    const std::function<void(SDL_Texture*, const SDL_Rect*, const SDL_FRect&)>& copy) {
        // The tests recognise untouched pixels by this exact colour, so it is repeated in their
        // checks.
        SDL_SetRenderDrawColor(renderer_.get(), 90, 160, 210, 255);
        SDL_RenderClear(renderer_.get());
        for (const Draw& d : draws) {
            SDL_SetTextureColorMod(d.texture, d.tint.r, d.tint.g, d.tint.b);
            SDL_SetTextureAlphaMod(d.texture, d.tint.a);
            SDL_SetTextureBlendMode(d.texture, d.blend);
            copy(d.texture, d.source ? &*d.source : nullptr, d.dest);
        }
        std::vector<std::uint8_t> pixels(kSide * kSide * 4);
        // Read back without presenting, as a renderer's contents are not dependable after a
        // present. RGBA32 means bytes in the order R, G, B, A on any machine, which the tests' i,
        // i + 1, i + 2 rely on.
        SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kSide * 4);
        return pixels;
    }
    WindowHandle window_;
    RendererHandle renderer_;
    Upload clear_, solid_;
};

TEST_F(ScratchCopy, LooksExactlyLikeTheRenderersOwnScaledCopy) {
    constexpr SDL_Color white{255, 255, 255, 255};
    SDL_Texture* clear = clear_.texture.get();
    SDL_Texture* solid = solid_.texture.get();
    struct Case {
        const char* name;
        std::vector<Draw> draws;
    };
    const Case cases[] = {
        {"see-through, shrunk", {{clear, white, SDL_BLENDMODE_BLEND, {}, {6.4f, 9.7f, 33.6f, 25.2f}}}},
        {"see-through, grown", {{clear, white, SDL_BLENDMODE_BLEND, {}, {2, 3, 51.9f, 40}}}},
        {"tinted and faded", {{clear, {230, 140, 60, 170}, SDL_BLENDMODE_BLEND, {}, {5, 5, 45, 33}}}},
        {"opaque, faded", {{solid, {255, 255, 255, 128}, SDL_BLENDMODE_BLEND, {}, {10, 12, 30, 26}}}},
        {"opaque, tinted, not blended", {{solid, {120, 200, 255, 255}, SDL_BLENDMODE_NONE, {}, {10, 12, 30, 26}}}},
        {"part of the raster", {{clear, white, SDL_BLENDMODE_BLEND, SDL_Rect{4, 0, 22, 30}, {8, 8, 30, 41}}}},
        {"across the top left corner", {{clear, white, SDL_BLENDMODE_BLEND, {}, {-11.5f, -7, 44, 33}}}},
        {"opaque across the bottom right corner", {{solid, white, SDL_BLENDMODE_NONE, {}, {41, 47, 31, 27}}}},
        {"three in a frame, two alike (the second smaller, so into the same scratch)",
         {{clear, white, SDL_BLENDMODE_BLEND, {}, {0, 0, 36, 28}},
          {clear, {255, 90, 90, 255}, SDL_BLENDMODE_BLEND, {}, {20, 14, 36, 27}},
          {clear, white, SDL_BLENDMODE_BLEND, {}, {34, 30, 30, 22}}}},
    };
    for (const Case& c : cases) {
        // Made afresh so the count below covers this case alone; the three-draw case must
        // therefore give exactly 3.
        ScratchCopier copier(renderer_.get());
        const auto theirs = Drawn(c.draws, [&](SDL_Texture* t, const SDL_Rect* s, const SDL_FRect& d) {
            SDL_RenderCopyF(renderer_.get(), t, s, &d);
        });
        const auto ours = Drawn(c.draws, [&](SDL_Texture* t, const SDL_Rect* s, const SDL_FRect& d) { copier.Copy(t, s, d); });
        EXPECT_EQ(copier.scratchCopies(), static_cast<int>(c.draws.size())) << c.name << ": stretched by SDL instead";
        int differing = 0;
        // Counts bytes, not pixels, and includes alpha, so one wrong pixel can add up to 4.
        for (std::size_t i = 0; i < ours.size(); ++i) differing += ours[i] != theirs[i];
        EXPECT_EQ(differing, 0) << c.name;
        int drawn = 0;  // and something was drawn over the fill
        for (std::size_t i = 0; i < ours.size(); i += 4) drawn += ours[i] != 90 || ours[i + 1] != 160 || ours[i + 2] != 210;
        EXPECT_GT(drawn, 200) << c.name;
    }
}

TEST_F(ScratchCopy, LeavesUnscaledCopiesAndPlainInPlaceStretchesToTheRenderer) {
    ScratchCopier copier(renderer_.get());
    // Neither draw should use the scratch: 40.4 x 30.9 is the raster's own 40 x 30 in whole
    // pixels, and the opaque one, ending at 56 across and 50 down, needs no blending, tinting or
    // cutting at the window's edge.
    const std::vector<Draw> draws{
        {clear_.texture.get(), {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, {}, {3.6f, 4.2f, 40.4f, 30.9f}},
        {solid_.texture.get(), {255, 255, 255, 255}, SDL_BLENDMODE_NONE, {}, {20, 20, 36, 30}},
    };
    const auto theirs = Drawn(draws, [&](SDL_Texture* t, const SDL_Rect* s, const SDL_FRect& d) { SDL_RenderCopyF(renderer_.get(), t, s, &d); });
    const auto ours = Drawn(draws, [&](SDL_Texture* t, const SDL_Rect* s, const SDL_FRect& d) { copier.Copy(t, s, d); });
    EXPECT_EQ(copier.scratchCopies(), 0);
    EXPECT_EQ(ours, theirs);
}

// A turned copy is sampled here, not by SDL, so it matches SDL's own turned copy closely but
// not bit for bit: every pixel within a few levels but for a ring along the edges, which SDL
// cuts hard and this smooths. SDL's turned copies are flipped a pixel off (it mirrors the
// pixel index, then interpolates forwards), so a flip is compared with SDL turning a raster
// flipped beforehand.
TEST_F(ScratchCopy, TurnedLooksLikeTheRenderersOwnTurnedCopy) {
    constexpr SDL_Color white{255, 255, 255, 255};
    SDL_Texture* clear = clear_.texture.get();
    SDL_Texture* solid = solid_.texture.get();
    SurfaceHandle upsideDown = Raster(40, 30, false);
    // Swaps row 0 with 29, 1 with 28 and so on to 14 with 15, which turns all 30 rows of 40 pixels
    // upside down in place.
    for (int y = 0; y < 15; ++y) std::swap_ranges(Row(*upsideDown, y), Row(*upsideDown, y) + 40, Row(*upsideDown, 29 - y));
    // Local to the test body, so it is released before TearDown destroys the renderer.
    Upload flipped = UploadSurface(renderer_.get(), upsideDown.get());
    ASSERT_TRUE(flipped.texture);
    struct Case {
        const char* name;
        Draw draw;
        float angle;
        // Measured from the top left of dest, not of the window: {20, 15} is the middle of a 40 x
        // 30 copy. The angle is in degrees, clockwise when positive.
        SDL_FPoint pivot;
        SDL_RendererFlip flip;
        // When set, SDL draws this texture with no flip while the copier still flips the draw's
        // own. The mirrored case leaves it null, so there both sides are given the flip, at angle
        // 0.
        SDL_Texture* sdlDraws = nullptr;  // unflipped, instead of the draw's texture flipped
    };
    const Case cases[] = {
        {"a small turn about the middle", {clear, white, SDL_BLENDMODE_BLEND, {}, {12, 17, 40, 30}}, 8, {20, 15}, SDL_FLIP_NONE},
        {"a large turn back about a corner", {clear, white, SDL_BLENDMODE_BLEND, {}, {20, 8, 40, 30}}, -35, {0, 0}, SDL_FLIP_NONE},
        {"tinted and faded", {clear, {230, 140, 60, 170}, SDL_BLENDMODE_BLEND, {}, {12, 17, 40, 30}}, 20, {20, 15}, SDL_FLIP_NONE},
        {"opaque, not blended", {solid, white, SDL_BLENDMODE_NONE, {}, {20, 20, 24, 20}}, -12, {12, 10}, SDL_FLIP_NONE},
        {"mirrored", {clear, white, SDL_BLENDMODE_BLEND, {}, {12, 17, 40, 30}}, 0, {20, 15}, SDL_FLIP_HORIZONTAL},
        {"upside down and turned", {clear, white, SDL_BLENDMODE_BLEND, {}, {12, 17, 40, 30}}, 10, {20, 15}, SDL_FLIP_VERTICAL,
         flipped.texture.get()},
        {"grown and turned", {clear, white, SDL_BLENDMODE_BLEND, {}, {6, 10, 52, 39}}, 6, {26, 19.5f}, SDL_FLIP_NONE},
        {"across the window's edge", {clear, white, SDL_BLENDMODE_BLEND, {}, {40, -10, 40, 30}}, 15, {20, 15}, SDL_FLIP_NONE},
    };
    for (const Case& c : cases) {
        ScratchCopier copier(renderer_.get());
        Draw sdlDraw = c.draw;
        if (c.sdlDraws != nullptr) sdlDraw.texture = c.sdlDraws;
        const auto theirs = Drawn({sdlDraw}, [&](SDL_Texture* t, const SDL_Rect* s, const SDL_FRect& d) {
            SDL_RenderCopyExF(renderer_.get(), t, s, &d, c.angle, &c.pivot, c.sdlDraws != nullptr ? SDL_FLIP_NONE : c.flip);
        });
        const auto ours = Drawn({c.draw}, [&](SDL_Texture* t, const SDL_Rect* s, const SDL_FRect& d) {
            copier.CopyTurned(t, s, d, c.angle, c.pivot, c.flip);
        });
        // Holds for the mirrored case too: a flip without a turn also goes through the scratch.
        EXPECT_EQ(copier.scratchCopies(), 1) << c.name << ": turned by SDL instead";
        int drawn = 0, off = 0;
        for (std::size_t i = 0; i < ours.size(); i += 4) {
            int most = 0;
            // The largest difference among red, green and blue; alpha is left out. The bytes
            // promote to int, so the subtraction can go negative before abs.
            for (std::size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(ours[i + k] - theirs[i + k]));
            // A pixel is skipped only if SDL left the fill there and the copier matches it. One
            // that only the copier touched, such as a smoothed edge, still counts as drawn.
            const bool background = theirs[i] == 90 && theirs[i + 1] == 160 && theirs[i + 2] == 210;
            if (background && most == 0) continue;
            ++drawn;
            off += most > 8;
        }
        // The outline's length in pixels, the allowance for edges that differ: a 40 x 30 copy may
        // have 2 * (40 + 30) = 140 pixels off, the opaque 24 x 20 one 88.
        const auto ring = static_cast<int>(2 * (c.draw.dest.w + c.draw.dest.h));
        EXPECT_GT(drawn, 300) << c.name;
        EXPECT_LE(off, ring) << c.name << ": " << off << " of " << drawn << " pixels more than 8 levels off";
    }
}

}  // namespace
}  // namespace tabby
