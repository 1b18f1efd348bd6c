// Scaled copies through the scratch texture look exactly like the software renderer's own
// scaled copies: tinted, see-through, opaque, cut from a part of the raster, across the
// window's edges, and several in one frame.

#include "platform/sdl/scaled_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sdl/texture_upload.h"

namespace tabby {
namespace {

// Draws the same list of copies twice onto one small software-rendered window, once with
// SDL_RenderCopyF and once with ScaledCopier, and compares the pixels read back. The fixture owns
// the window, the renderer and two uploaded rasters, one with see-through edges and one opaque.
// Drawn clears the window, sets each texture's tint, alpha and blend mode, and leaves the copying
// itself to the function it is given. Equal pixels would also come out if the copier merely handed
// the work to SDL, so the tests check its stretches() count too.
constexpr int kSide = 64;

// The pitch counts bytes, so the row offset is added to a byte pointer before the cast to 32-bit
// pixels.
std::uint32_t* Row(SDL_Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch);
}

// A w x h ARGB8888 raster with colour gradients and, unless `opaque`, a soft see-through rim.
SurfaceHandle Raster(int w, int h, bool opaque) {
    SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int rim = std::min({x, y, w - 1 - x, h - 1 - y});
            // rim is the distance to the nearest edge. Within the rim alpha runs from 0 to 4 * 45
            // + 3 * 7 = 201, so it fits its byte before the shift.
            const std::uint32_t alpha = opaque || rim >= 5 ? 255 : static_cast<std::uint32_t>(rim * 45 + (x % 4) * 7);
            Row(*s, y)[x] = alpha << 24 | static_cast<std::uint32_t>(x * 255 / w) << 16 |
                            static_cast<std::uint32_t>(y * 255 / h) << 8 | static_cast<std::uint32_t>((x * y) % 256);
        }
    }
    return s;
}

// One copy and the texture state it needs. The texture is borrowed from the fixture's uploads, and
// an empty source means the whole texture.
struct Draw {
    SDL_Texture* texture;
    SDL_Color tint;
    SDL_BlendMode blend;
    std::optional<SDL_Rect> source;
    SDL_FRect dest;
};

class ScaledCopy : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when the subsystem starts, so the hint has to be set first;
        // the dummy driver needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_.reset(SDL_CreateWindow("scaled", 0, 0, kSide, kSide, SDL_WINDOW_HIDDEN));
        ASSERT_TRUE(window_);
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        ASSERT_TRUE(renderer_);
        clear_ = UploadSurface(renderer_.get(), Raster(40, 30, false).get());
        solid_ = UploadSurface(renderer_.get(), Raster(24, 20, true).get());
        ASSERT_TRUE(clear_.texture && solid_.texture);
        ASSERT_FALSE(clear_.opaque);
        ASSERT_TRUE(solid_.opaque);
    }
    // The order matters: textures go before the renderer they belong to, the renderer before its
    // window, and all of them before SDL's video shuts down.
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
        SDL_SetRenderDrawColor(renderer_.get(), 90, 160, 210, 255);
        SDL_RenderClear(renderer_.get());
        for (const Draw& d : draws) {
            // These settings stay on the texture, and draws in one list may share a texture, so
            // every draw sets all of them again.
            SDL_SetTextureColorMod(d.texture, d.tint.r, d.tint.g, d.tint.b);
            SDL_SetTextureAlphaMod(d.texture, d.tint.a);
            SDL_SetTextureBlendMode(d.texture, d.blend);
            copy(d.texture, d.source ? &*d.source : nullptr, d.dest);
        }
        std::vector<std::uint8_t> pixels(kSide * kSide * 4);
        SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kSide * 4);
        return pixels;
    }
    WindowHandle window_;
    RendererHandle renderer_;
    Upload clear_, solid_;
};

TEST_F(ScaledCopy, LooksExactlyLikeTheRenderersOwnScaledCopy) {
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
        // A new copier for each case keeps stretches() to that case's draws.
        ScaledCopier copier(renderer_.get());
        const auto theirs = Drawn(c.draws, [&](SDL_Texture* t, const SDL_Rect* s, const SDL_FRect& d) {
            SDL_RenderCopyF(renderer_.get(), t, s, &d);
        });
        const auto ours = Drawn(c.draws, [&](SDL_Texture* t, const SDL_Rect* s, const SDL_FRect& d) { copier.Copy(t, s, d); });
        EXPECT_EQ(copier.stretches(), static_cast<int>(c.draws.size())) << c.name << ": stretched by SDL instead";
        int differing = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) differing += ours[i] != theirs[i];
        EXPECT_EQ(differing, 0) << c.name;
        int drawn = 0;  // and something was drawn over the fill
        // The numbers are Drawn's fill colour and must change with it. The smallest visible area
        // is the bottom right corner case, 23 x 17 = 391 pixels, so 200 leaves room.
        for (std::size_t i = 0; i < ours.size(); i += 4) drawn += ours[i] != 90 || ours[i + 1] != 160 || ours[i + 2] != 210;
        EXPECT_GT(drawn, 200) << c.name;
    }
}

TEST_F(ScaledCopy, LeavesUnscaledCopiesAndPlainInPlaceStretchesToTheRenderer) {
    ScaledCopier copier(renderer_.get());
    // The first draw is 40 x 30, the raster's own size, once the fractions are dropped. The second
    // is a real stretch, 24 x 20 to 36 x 30, but opaque, untinted, unblended and wholly inside the
    // window; the opaque corner case above differs in running past the edge (41 + 31 = 72) and
    // must go through the copier.
    const std::vector<Draw> draws{
        {clear_.texture.get(), {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, {}, {3.6f, 4.2f, 40.4f, 30.9f}},
        {solid_.texture.get(), {255, 255, 255, 255}, SDL_BLENDMODE_NONE, {}, {20, 20, 36, 30}},
    };
    const auto theirs = Drawn(draws, [&](SDL_Texture* t, const SDL_Rect* s, const SDL_FRect& d) { SDL_RenderCopyF(renderer_.get(), t, s, &d); });
    const auto ours = Drawn(draws, [&](SDL_Texture* t, const SDL_Rect* s, const SDL_FRect& d) { copier.Copy(t, s, d); });
    EXPECT_EQ(copier.stretches(), 0);
    EXPECT_EQ(ours, theirs);
}

}  // namespace
}  // namespace tabby
