/*
 * Draws the gift meter from the solved count. GiftMeterSteps gives the steps done and needed, or
 * nothing once no gift is left, and that one result drives the icon, the text and the bar.
 */
#include "flow/GiftSegments.h"

#include <string>

#include "host/game_object.h"
#include "host/ui_graphics.h"

namespace tabby {

namespace {
constexpr float kSegmentStep = 62;  // canvas units from one segment's middle to the next
}  // namespace

void GiftSegments::Show(int solvedCount) {
    const auto steps = GiftMeterSteps(solvedCount);
    if (gift) gift->sprite = steps ? "gift_closed" : "gift_open";
    if (count) count->text = steps ? std::to_string(steps->done) + " / " + std::to_string(steps->of) : "All gifts opened";
    const int shown = steps ? steps->of : 0;
    for (int i = 0; i < kLongestGiftGap; ++i) {
        Image* segment = segments[static_cast<std::size_t>(i)];
        if (segment == nullptr) continue;
        segment->gameObject()->SetActive(i < shown);
        // With no steps left `shown` is 0, so `steps` is never read below this line without a
        // value.
        if (i >= shown) continue;
        segment->sprite = i < steps->done ? "segment_on" : "segment_off";
        // Centres the shown segments on the parent's origin: with six, the first sits at (0 - 2.5)
        // * 62 = -155 and the last at 155.
        segment->transform()->SetLocalPosition({(static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * kSegmentStep, 0, 0});
    }
}

}  // namespace tabby
