/*
 * Recognises angles that are whole quarter turns and makes mirrored, turned copies of 32-bit
 * surfaces. QuarterTurns yields the Orientation that TurnSurface applies, one target pixel at a
 * time.
 */
#include "platform/sdl/surface_turning.h"

#include <cmath>

#include "platform/sdl/uncleared_surface.h"

namespace tabby {

std::optional<Orientation> QuarterTurns(float degrees, bool flipX, bool flipY) {
    const float quarters = degrees / 90.0f;
    const float whole = std::round(quarters);
    // Angles come from sums of authored rotations in float: allow their rounding, no more.
    if (std::abs(quarters - whole) > 1e-4f) return std::nullopt;
    // C++ remainders keep the sign, so 4 is added to bring them into 0..3: -90 degrees gives -1,
    // then 3; 450 gives 5, then 1.
    const int turns = ((static_cast<int>(whole) % 4) + 4) % 4;
    return Orientation{turns, flipX, flipY};
}

SurfaceHandle TurnSurface(SDL_Surface& source, Orientation o) {
    const int w = source.w, h = source.h;
    const bool across = o.quarterTurns % 2 == 1;
    SurfaceHandle out = UnclearedSurface(across ? h : w, across ? w : h, source.format->format);
    if (!out) return out;
    if (SDL_MUSTLOCK(&source)) SDL_LockSurface(&source);
    // Mirroring happens on reading, in source coordinates, which puts it before the turn.
    const auto at = [&](int x, int y) {
        if (o.flipX) x = w - 1 - x;
        if (o.flipY) y = h - 1 - y;
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source.pixels) + y * source.pitch)[x];
    };
    for (int y = 0; y < out->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            // Where target pixel (x, y) comes from in the mirrored picture.
            switch (o.quarterTurns) {
                // Clockwise, the bottom left pixel lands top left: with a 3 x 2 source, target (0,
                // 0) reads (0, 1) and target (1, 0) reads (0, 0).
                case 1: row[x] = at(y, h - 1 - x); break;
                case 2: row[x] = at(w - 1 - x, h - 1 - y); break;
                case 3: row[x] = at(w - 1 - y, x); break;
                default: row[x] = at(x, y); break;
            }
        }
    }
    if (SDL_MUSTLOCK(&source)) SDL_UnlockSurface(&source);
    return out;
}

}  // namespace tabby
