#pragma once
// When to make a fresh raster of a graphic (SVG sprite, text) for a new pixel size or tint.
// Making a raster costs far more than drawing one, so a size or colour that changes from
// frame to frame (an animated scale, a fade) is drawn from a nearby raster, scaled and
// colour-modulated, and the exact raster is made once the key has held for a few frames.
// Fixed-size state, so a looping animation allocates nothing.

#include <array>
#include <cstdint>

#include "host/math.h"

namespace tabby {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(PixelSize, PixelSize) = default;
};

// A colour with opacity as 8-bit R, G, B, A (R in the top byte); kNoTint is opaque white.
using PackedTint = std::uint32_t;
inline constexpr PackedTint kNoTint = 0xFFFFFFFFu;
PackedTint PackTint(Color c);

// What a raster is made for: its pixel size (before any turn), the tint baked into its pixels
// and the way it was turned (Orientation::code, 0 for as drawn).
struct RasterKey {
    PixelSize size;
    PackedTint tint = kNoTint;
    std::uint8_t orientation = 0;
    friend bool operator==(RasterKey, RasterKey) = default;
};

class RasterSettler {
public:
    static constexpr std::int64_t kSettleFrames = 3;

    // Called in `frame` for a key that has no raster yet: true once the same key has been
    // asked for in this many consecutive frames.
    bool Settled(RasterKey key, std::int64_t frame);

private:
    struct Pending {
        RasterKey key;
        std::int64_t first = -1000;
        std::int64_t last = -1000;
    };
    std::array<Pending, 4> pending_{};
};

// The size rounded up to the next of eight steps per octave: the rasters of an animated
// scale come from this short ladder of sizes.
int BucketPixels(int pixels);
PixelSize BucketSize(PixelSize size);

}  // namespace tabby
