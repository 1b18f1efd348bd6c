/*
 * Tells when a raster key has held still long enough, and rounds pixel sizes up to a coarse
 * ladder.
 */
#include "platform/sdl/raster_settler.h"

#include <algorithm>
#include <cmath>

namespace tabby {

PackedTint PackTint(Color c) {
    const auto channel = [](float v) { return static_cast<PackedTint>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

bool RasterSettler::Settled(RasterKey key, std::int64_t frame) {
    Pending* oldest = &pending_[0];
    for (Pending& p : pending_) {
        // A key asked for in frames 10, 11 and 12 settles at 12, as 12 - 10 >= 2; a skipped frame
        // starts the count again.
        if (p.key == key && p.last >= frame - 1) {
            p.last = frame;
            return frame - p.first >= kSettleFrames - 1;
        }
        if (p.last < oldest->last) oldest = &p;
    }
    *oldest = {key, frame, frame};
    return false;
}

int BucketPixels(int pixels) {
    if (pixels <= 8) return pixels < 1 ? 1 : pixels;
    // Rung k of the ladder is 2^(k/8) rounded up; take the lowest rung that holds `pixels`.
    const auto rung = [](int k) { return static_cast<int>(std::ceil(std::exp2(k / 8.0))); };
    // Starts low so that rounding in log2 cannot skip a rung: 100 gives k = 52, then rungs 91, 99
    // and 108, and 108 is returned.
    int k = static_cast<int>(std::floor(std::log2(static_cast<double>(pixels)) * 8)) - 1;
    while (rung(k) < pixels) ++k;
    return rung(k);
}

PixelSize BucketSize(PixelSize size) {
    return {BucketPixels(size.width), BucketPixels(size.height)};
}

}  // namespace tabby
