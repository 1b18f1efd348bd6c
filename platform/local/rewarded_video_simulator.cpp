/*
 * Simulates an advertising service with a countdown screen that is built once and then shown or
 * hidden. A request starts the load timer, OnUpdate sets ready_ when it runs out, and
 * ShowRewardedVideo uses up that readiness and starts the video timer. OnUpdate then reports the
 * reward when the countdown ends, while Close, reached from the button or the back key, hides the
 * screen and reports the closing.
 */
#include "platform/local/rewarded_video_simulator.h"

#include <cmath>
#include <utility>

#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "platform/local/overlay_canvas.h"

namespace tabby {

namespace {
constexpr int kOverlayOrder = 1000;

GameObject* AddUi(Runtime& runtime, const char* name, Transform* parent, Vec2 anchor, Vec2 size) {
    GameObject* object = runtime.CreateObject(name, parent);
    object->AddComponent<UiRect>()->SetFixed(anchor, size);
    return object;
}

Text* AddText(GameObject* object, std::string text, int fontSize) {
    Text* label = object->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = {1, 1, 1, 1};
    label->raycastTarget = false;
    return label;
}
}  // namespace

RewardedVideoSimulator* RewardedVideoSimulator::Create(Runtime& runtime, Options options) {
    GameObject* root = CreateOverlayCanvas(runtime, "RewardedVideo", kOverlayOrder);
    RewardedVideoSimulator* simulator = root->AddComponent<RewardedVideoSimulator>();
    simulator->options_ = options;

    // The screen hides the game and takes every touch while the video plays.
    GameObject* screen = runtime.CreateObject("Screen", root->transform());
    screen->AddComponent<UiRect>()->SetStretch();
    screen->AddComponent<Image>()->color = {0.08f, 0.07f, 0.1f, 1};
    AddText(AddUi(runtime, "Title", screen->transform(), {0.5f, 0.7f}, {900, 120}), "Rewarded video", 72);
    simulator->countdown_ = AddText(AddUi(runtime, "Countdown", screen->transform(), {0.5f, 0.5f}, {900, 160}), "", 96);

    GameObject* close = AddUi(runtime, "Close", screen->transform(), {0.5f, 0.25f}, {560, 170});
    close->AddComponent<Image>()->sprite = "button_wide";
    simulator->closeButton_ = close->AddComponent<Button>();
    simulator->closeButton_->onClick().AddListener([simulator] { simulator->Close(); });
    simulator->closeLabel_ = AddText(runtime.CreateObject("Label", close->transform()), "Skip", 64);

    screen->SetActive(false);
    simulator->screen_ = screen;
    return simulator;
}

void RewardedVideoSimulator::SetListener(Listener listener) { listener_ = std::move(listener); }

void RewardedVideoSimulator::RequestRewardedVideo() {
    // Repeated requests do not restart the load timer. A request during a video is accepted, since
    // showing it cleared ready_, and the next video then loads behind the current one.
    if (ready_ || loading_) return;
    loading_ = true;
    loadLeft_ = options_.loadSeconds;
}

void RewardedVideoSimulator::ShowRewardedVideo() {
    if (!ready_ || showing_) return;
    ready_ = false;
    showing_ = true;
    rewarded_ = false;
    videoLeft_ = options_.videoSeconds;
    closeLabel_->text = "Skip";
    // No countdown value is -1, so the text is rewritten below. With a 1 s video, the 1 left from
    // the last run would otherwise keep "Reward earned" on the screen.
    shownSeconds_ = -1;
    ShowCountdown(static_cast<int>(std::ceil(videoLeft_)));
    screen_->SetActive(true);
    // Close must undo this hold; until then OnUpdate reads the key through heldBackKeyDown.
    runtime().input().HoldBackKey(true);
}

const std::string& RewardedVideoSimulator::countdownText() const { return countdown_->text; }

void RewardedVideoSimulator::ShowCountdown(int secondsLeft) {
    // Only a change of the whole seconds rewrites the text.
    if (secondsLeft == shownSeconds_) return;
    shownSeconds_ = secondsLeft;
    countdown_->text = "Reward in " + std::to_string(secondsLeft);
}

void RewardedVideoSimulator::OnUpdate() {
    // Back on a video skips it, or closes it once the reward is in; the game never sees it.
    if (showing_ && runtime().input().heldBackKeyDown()) {
        runtime().input().ConsumeKeyDown(KeyCode::Escape);
        Close();
        return;
    }
    const double dt = runtime().time().unscaledDeltaTime();
    if (loading_) {
        loadLeft_ -= dt;
        if (loadLeft_ <= 0) {
            loading_ = false;
            ready_ = true;
        }
    }
    if (!showing_ || rewarded_) return;
    videoLeft_ -= dt;
    if (videoLeft_ > 0) {
        // The time left is above zero here, so rounding up shows at least 1: 4.2 s reads 5 and 0.3
        // s reads 1.
        ShowCountdown(static_cast<int>(std::ceil(videoLeft_)));
        return;
    }
    // Set before the listener is called; the check above then stops further countdown, and the
    // reward is reported once per showing.
    rewarded_ = true;
    countdown_->text = "Reward earned";
    closeLabel_->text = "Close";
    if (listener_.onRewarded) listener_.onRewarded();
}

void RewardedVideoSimulator::Close() {
    if (!showing_) return;
    showing_ = false;
    screen_->SetActive(false);
    runtime().input().HoldBackKey(false);
    // Called last, so a listener that shows the next ready video from here finds showing_ cleared,
    // and its new hold on the back key is not released by this call.
    if (listener_.onClosed) listener_.onClosed();
}

}  // namespace tabby
