#include "platform/sdl/size_settler.h"

#include <cmath>

namespace tabby {

bool SizeSettler::Settled(PixelSize size, std::int64_t frame) {
    Pending* oldest = &pending_[0];
    for (Pending& p : pending_) {
        if (p.size == size && p.last >= frame - 1) {
            p.last = frame;
            return frame - p.first >= kSettleFrames - 1;
        }
        if (p.last < oldest->last) oldest = &p;
    }
    *oldest = {size, frame, frame};
    return false;
}

int BucketPixels(int pixels) {
    if (pixels <= 8) return pixels < 1 ? 1 : pixels;
    // Rung k of the ladder is 2^(k/8) rounded up; take the lowest rung that holds `pixels`.
    const auto rung = [](int k) { return static_cast<int>(std::ceil(std::exp2(k / 8.0))); };
    int k = static_cast<int>(std::floor(std::log2(static_cast<double>(pixels)) * 8)) - 1;
    while (rung(k) < pixels) ++k;
    return rung(k);
}

PixelSize BucketSize(PixelSize size) {
    return {BucketPixels(size.width), BucketPixels(size.height)};
}

}  // namespace tabby
