/*
 * Shows the wait that ManagerShop keeps, worked out afresh each frame from currentBegin and
 * timerReward, so no timer here can drift from the shop's. Enabling and disabling this component
 * switch the button's tint.
 */
#include "wallet/VideoOfferCountdown.h"

#include <cmath>
#include <cstdio>

#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/wall_clock.h"
#include "wallet/ManagerShop.h"

namespace tabby {

namespace {
constexpr Color kGreyedOut{0.62f, 0.6f, 0.6f, 0.55f};
constexpr Color kNormal{1, 1, 1, 1};
}  // namespace

void VideoOfferCountdown::OnEnable() {
    if (button) button->color = kGreyedOut;
    // No remaining time rounds to -1, so the first update after enabling writes the label.
    shownSeconds_ = -1;
}

void VideoOfferCountdown::OnDisable() {
    if (button) button->color = kNormal;
}

void VideoOfferCountdown::OnUpdate() {
    ManagerShop* shop = ManagerShop::Instance;
    if (shop == nullptr || label == nullptr) return;
    const std::int64_t now = runtime().services().Get<WallClock>().NowTicks();
    const double elapsed = static_cast<double>(now - shop->currentBegin) / static_cast<double>(kTicksPerSecond);
    const double left = static_cast<double>(shop->timerReward) - elapsed;
    // Strictly below zero, to match the strict comparison in CheckRewardVideo; at exactly zero the
    // label reads 0:00.
    if (left < 0) {
        shop->CheckRewardVideo();  // opens the offer (this blocker goes) or starts a new wait
        return;
    }
    // Rounded up, so 104.2 seconds left shows as 1:45.
    const int seconds = static_cast<int>(std::ceil(left));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    char words[40];
    std::snprintf(words, sizeof words, "Next video in %d:%02d", seconds / 60, seconds % 60);
    label->text.assign(words);  // into the text's own buffer: no allocation once it has grown
}

}  // namespace tabby
