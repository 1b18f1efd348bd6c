#include "platform/sdl/surface_doubling.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/sdl/uncleared_surface.h"

namespace tabby {
namespace {

const std::uint32_t* SourceRow(const SDL_Surface& s, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch);
}

// Two 8-bit channels at a time, each in a 16-bit lane; the weights sum to 16, so nothing
// carries into the next lane.
constexpr std::uint32_t kLanes = 0x00FF00FFu;

}  // namespace

SurfaceHandle DoubleSize(SDL_Surface& source, int width, int height) {
    SurfaceHandle out = UnclearedSurface(width, height, source.format->format);
    if (!out) return out;
    if (SDL_MUSTLOCK(&source)) SDL_LockSurface(&source);
    const int columns = source.w, lastY = source.h - 1;
    // A target pixel sits a quarter of a source pixel from the nearest source centre, towards
    // the neighbour on its side: weights 3/4 and 1/4 each way, the edges repeated. A column
    // pass first, into `low`/`high` (the even and odd channels), with one spare each side.
    std::vector<std::uint32_t> low(static_cast<std::size_t>(columns) + 2), high(low.size());
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(y / 2, lastY);
        const std::uint32_t* row = SourceRow(source, sy);
        const std::uint32_t* other = SourceRow(source, std::clamp(y % 2 == 0 ? sy - 1 : sy + 1, 0, lastY));
        for (int x = 0; x < columns; ++x) {
            low[x + 1] = 3 * (row[x] & kLanes) + (other[x] & kLanes);
            high[x + 1] = 3 * ((row[x] >> 8) & kLanes) + ((other[x] >> 8) & kLanes);
        }
        low[0] = low[1], high[0] = high[1];
        low[columns + 1] = low[columns], high[columns + 1] = high[columns];
        auto* target = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
        const auto blend = [&](int near, int side) {
            const std::uint32_t l = ((3 * low[near] + low[side] + 0x00080008u) >> 4) & kLanes;
            const std::uint32_t h = ((3 * high[near] + high[side] + 0x00080008u) >> 4) & kLanes;
            return l | h << 8;
        };
        for (int x = 0; x < width; ++x) {
            const int near = x / 2 + 1;
            target[x] = blend(near, x % 2 == 0 ? near - 1 : near + 1);
        }
    }
    if (SDL_MUSTLOCK(&source)) SDL_UnlockSurface(&source);
    return out;
}

}  // namespace tabby
