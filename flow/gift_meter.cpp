#include "flow/gift_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tabby {

bool IsGiftLevel(int numberInPack) {
    return std::find(kGiftLevels.begin(), kGiftLevels.end(), numberInPack) != kGiftLevels.end();
}

std::optional<GiftSteps> GiftMeterSteps(int solvedCount) {
    int from = 0;  // the segment starts at the previous gift level
    for (int gift : kGiftLevels) {
        if (solvedCount < gift) return GiftSteps{solvedCount - from, gift - from};
        from = gift;
    }
    return std::nullopt;
}

std::optional<float> GiftMeterFraction(int solvedCount) {
    const auto steps = GiftMeterSteps(solvedCount);
    if (!steps) return std::nullopt;
    return static_cast<float>(steps->done) / static_cast<float>(steps->of);
}

float GiftMeterPercent(float fraction) {
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(fraction) * 1000.0) / 10.0);
}

std::string PercentText(float percent) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g%%", static_cast<double>(percent));
    return buffer;
}

}  // namespace tabby
