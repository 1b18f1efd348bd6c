// The win panel: the gift meter, or the opened gift with its OK button, the next button with
// the cover that blocks it while a gift is open, and the way back to the level list.
#include <memory>

#include "flow/GiftOpen.h"
#include "flow/GiftSegments.h"
#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/clips.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

namespace {
constexpr float kOpenAt = 0.6f;
constexpr float kGiftSeconds = 1.4f;

// The box shakes, opens (the sound and the coins), and settles; then the reward counts as seen.
std::shared_ptr<AnimationClip> GiftClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Gift";
    clip->length = kGiftSeconds;
    clip->tracks.push_back(
        MakeTrack({}, AnimatedProperty::RotationZ, {{0, 0}, {0.15f, 8}, {0.3f, -8}, {0.45f, 8}, {kOpenAt, 0}}));
    for (auto axis : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY}) {
        clip->tracks.push_back(MakeTrack({}, axis, {{0, 1}, {kOpenAt, 1}, {0.8f, 1.25f}, {1.0f, 1}}));
    }
    clip->events.push_back(MakeEvent(kOpenAt, "SoundOpen", [](GameObject& o) { o.GetComponent<GiftOpen>()->SoundOpen(); }));
    clip->events.push_back(
        MakeEvent(kGiftSeconds, "GiftReviced", [](GameObject& o) { o.GetComponent<GiftOpen>()->GiftReviced(); }));
    return clip;
}
}  // namespace

void BuildWinPanel(const ScreenContext& c) {
    ManagerCanvas* screens = &c.screens;
    GameObject* panel = MakeModalPanel(c.runtime, c.canvas, "WinPanel", "panel_large", {920, 1240});
    panel->AddComponent<SystemBack>()->indexType = SystemBack::kNextLevel;
    Transform* frame = PanelFrame(panel);
    MakeText(c.runtime, frame, "Title", "Level complete", {60, 480}, {640, 140}, 80);

    GameObject* meter = MakeNode(c.runtime, frame, "GiftMeter", {0, 100}, {600, 500});
    Image* closed = MakeImage(c.runtime, meter->transform(), "GiftClosed", "gift_closed", {0, 80}, {300, 300});
    // The percentage is kept for the record; the player reads steps and segments.
    screens->textPercentGift = MakeText(c.runtime, meter->transform(), "TextPercentGift", "0%", {0, -170}, {400, 100}, 72);
    screens->textPercentGift->gameObject()->SetActive(false);
    auto* segments = meter->AddComponent<GiftSegments>();
    segments->gift = closed;
    segments->count = MakeText(c.runtime, meter->transform(), "TextGiftSteps", "", {0, -110}, {560, 90}, 60);
    GameObject* bar = MakeNode(c.runtime, meter->transform(), "GiftBar", {0, -200}, {560, 40});
    for (auto& segment : segments->segments) segment = MakeImage(c.runtime, bar->transform(), "Segment", "segment_off", {0, 0}, {52, 34});
    screens->giftSegments = segments;
    screens->objGiftTextNotOpen = meter;

    GameObject* gift = MakeNode(c.runtime, frame, "GiftOpen", {0, 100}, {600, 560});
    gift->AddComponent<SystemBack>()->indexType = SystemBack::kCloseGift;
    Image* box = MakeImage(c.runtime, gift->transform(), "GiftBox", "gift_open", {0, 80}, {320, 320});
    box->gameObject()->AddComponent<GiftOpen>();
    AddOneClipAnimator(box->gameObject(), GiftClip());
    MakeText(c.runtime, gift->transform(), "Reward", "+100", {0, -120}, {300, 90}, 64);
    screens->btnOkGift = MakeButton(c.runtime, gift->transform(), "BtnOkGift", "button_wide", {0, -230}, {400, 130}, "OK");
    gift->SetActive(false);
    screens->objGiftOpen = gift;

    MakeButton(c.runtime, frame, "BtnNext", "button_wide", {0, -420}, {560, 170}, "Next")->onClick().AddListener([screens] {
        screens->NextLevel();
    });
    MakeButton(c.runtime, frame, "BtnWinHome", "icon_back", {-340, 500}, {160, 160})->onClick().AddListener([screens] {
        screens->BackLevelGameFromGamePlay();
    });
    // Drawn over the next button, and taking its taps, while a gift is open.
    Image* blur = MakeImage(c.runtime, frame, "BlurNext", "button_wide_soft", {0, -420}, {560, 170}, /*raycastTarget=*/true);
    blur->color = {1, 1, 1, 0.85f};
    blur->gameObject()->SetActive(false);
    screens->blurNext = blur->gameObject();

    AddSlideUp(panel);
    panel->SetActive(false);
    screens->objWin = panel;
}

}  // namespace tabby
