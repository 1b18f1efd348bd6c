#pragma once
// When to rasterise a graphic (SVG sprite, text) at a new pixel size. Making a raster costs
// far more than drawing one, so a size that changes from frame to frame (an animated scale)
// is drawn by scaling a raster of a nearby size, and the exact raster is made once the size
// has held for a few frames. Fixed-size state, so a looping animation allocates nothing.

#include <array>
#include <cstdint>

namespace tabby {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(PixelSize, PixelSize) = default;
};

class SizeSettler {
public:
    static constexpr std::int64_t kSettleFrames = 3;

    // Called in `frame` for a size that has no raster yet: true once the same size has been
    // asked for in this many consecutive frames.
    bool Settled(PixelSize size, std::int64_t frame);

private:
    struct Pending {
        PixelSize size;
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
