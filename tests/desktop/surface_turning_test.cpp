// A raster turned once by quarters and drawn as a plain copy lands exactly where, and as,
// SDL's own angled and mirrored copy of the unturned raster would: the software renderer's
// angled copies are what the turned rasters replace.

#include "platform/sdl/surface_turning.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/sdl/draw_helpers.h"

namespace tabby {
namespace {

// Large enough for each turn: the picture reaches at most 4 pixels from the pivot at (15, 18), so
// nothing is clipped and the count of painted pixels holds.
constexpr int kTarget = 40;

std::uint32_t PixelAt(const SDL_Surface& s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}

// A 4 x 6 picture with every pixel a different opaque colour.
SurfaceHandle Picture() {
    SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, 4, 6, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        // Green tells the row and blue the column: the pixel at x 2, y 3 is 0xFF004030. A wrong
        // turn or mirror therefore moves a colour that can be recognised.
        for (int x = 0; x < s->w; ++x) row[x] = 0xFF000000u | static_cast<std::uint32_t>(0x10 * (y + 1) << 8 | 0x10 * (x + 1));
    }
    return s;
}

// Draws `texture` onto a cleared target through a software renderer and returns the target.
template <class Draw>
SurfaceHandle Drawn(SDL_Surface& picture, Draw draw) {
    SurfaceHandle target(SDL_CreateRGBSurfaceWithFormat(0, kTarget, kTarget, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    // Cleared to zero, alpha included, so that a pixel not drawn on reads as 0 and differs from
    // the opaque picture.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, &picture);
    // Without blending the picture's words reach the target unchanged and can be compared exactly.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    draw(renderer, texture);
    // The renderer may queue its commands; presenting carries them out before the target is read.
    SDL_RenderPresent(renderer);
    // The texture belongs to the renderer, so it goes first. The target surface has its own handle
    // and outlives both.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    return target;
}

TEST(SurfaceTurning, ATurnedRasterCopiedPlainlyMatchesSdlsAngledCopy) {
    SurfaceHandle picture = Picture();
    // The same size as the picture, so neither copy scales and pixels can match one to one.
    const SDL_FRect dest{14, 16, 4, 6};
    // Relative to the destination's corner, and off the picture's centre at (2, 3), so that a turn
    // about the centre would land elsewhere.
    const SDL_FPoint pivot{1, 2};
    for (int turns = 0; turns < 4; ++turns) {
        for (int mirror = 0; mirror < 4; ++mirror) {
            // Bit 0 of mirror flips across and bit 1 flips down, so 0 to 3 covers neither, each
            // alone and both.
            const Orientation o{turns, (mirror & 1) != 0, (mirror & 2) != 0};
            const std::string what = std::to_string(turns) + " quarter turns, mirror " + std::to_string(mirror);
            const auto flip = static_cast<SDL_RendererFlip>((o.flipX ? SDL_FLIP_HORIZONTAL : 0) | (o.flipY ? SDL_FLIP_VERTICAL : 0));
            SurfaceHandle want = Drawn(*picture, [&](SDL_Renderer* r, SDL_Texture* t) {
                SDL_RenderCopyExF(r, t, nullptr, &dest, 90.0 * turns, &pivot, flip);
            });
            SurfaceHandle turned = TurnSurface(*picture, o);
            ASSERT_TRUE(turned) << what;
            // An odd number of turns swaps the sides: one turn about (15, 18) takes the 4 x 6
            // rectangle at (14, 16) to a 6 x 4 one at (11, 17).
            const SDL_FRect placed = TurnedRect(dest, pivot, turns);
            ASSERT_EQ(placed.w, static_cast<float>(turned->w)) << what;
            ASSERT_EQ(placed.h, static_cast<float>(turned->h)) << what;
            SurfaceHandle got = Drawn(*turned, [&](SDL_Renderer* r, SDL_Texture* t) { SDL_RenderCopyF(r, t, nullptr, &placed); });
            int painted = 0;
            for (int y = 0; y < kTarget; ++y) {
                for (int x = 0; x < kTarget; ++x) {
                    ASSERT_EQ(PixelAt(*got, x, y), PixelAt(*want, x, y)) << what << " at " << x << ", " << y;
                    if (PixelAt(*want, x, y) != 0) ++painted;
                }
            }
            // Two blank targets would also be equal, so the 4 * 6 pixels are counted as well.
            EXPECT_EQ(painted, 24) << what << ": the whole picture is on the target";
        }
    }
}

struct AngleCase {
    float degrees;
    bool quarter;
    // From 0 to 3; not looked at when quarter is false.
    int turns;
};

TEST(SurfaceTurning, OnlyWholeQuarterTurnsAreTurnedOnce) {
    // Angles wrap into one full turn: -90 is 270, or 3 turns, and 540 is 180, or 2 turns. The
    // float just above 270 still counts as a quarter, while 89.5 is too far off.
    for (const AngleCase& c : {AngleCase{0, true, 0}, AngleCase{90, true, 1}, AngleCase{-90, true, 3},
                               AngleCase{270.00002f, true, 3}, AngleCase{540, true, 2}, AngleCase{45, false, 0},
                               AngleCase{89.5f, false, 0}}) {
        const auto o = QuarterTurns(c.degrees, true, false);
        // Fatal on a mismatch; past it, an empty result is an expected refusal with nothing more
        // to check.
        ASSERT_EQ(o.has_value(), c.quarter) << c.degrees;
        if (!o) continue;
        EXPECT_EQ(o->quarterTurns, c.turns) << c.degrees;
        EXPECT_TRUE(o->flipX);
        EXPECT_FALSE(o->flipY);
    }
}

}  // namespace
}  // namespace tabby
