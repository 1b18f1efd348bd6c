// The shop panel: the rewarded-video offer with its blocker, and the close button. It opens
// with one of three animations and closes with a fourth; all of them run on real time, since
// the open shop stops the game clock.
#include <memory>
#include <string>

#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/clips.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"
#include "wallet/ManagerShop.h"
#include "wallet/Shop.h"
#include "wallet/VideoOfferCountdown.h"

namespace tabby {

namespace {
constexpr float kOpenSeconds = 0.35f;
constexpr float kCloseSeconds = 0.3f;
const std::vector<int> kFramePath{0};  // the panel's frame, child 0 of the cover

std::shared_ptr<AnimationClip> Clip(std::string name, float length, std::vector<AnimationTrack> tracks) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->tracks = std::move(tracks);
    return clip;
}

// 1: grows from the middle; 2: drops in from above; 3: slides in from the right. Each poses
// the frame's scale and place fully, since the closing clip leaves it shrunk.
std::shared_ptr<AnimationClip> OpeningClip(int variant) {
    const float end = kOpenSeconds;
    const float grow = variant == 1 ? 0.3f : 1;
    const float fromX = variant == 3 ? 1100 : 0;
    const float fromY = variant == 2 ? 1400 : 0;
    return Clip("Int" + std::to_string(variant), end,
                {MakeTrack(kFramePath, AnimatedProperty::ScaleX, {{0, grow}, {end, 1}}),
                 MakeTrack(kFramePath, AnimatedProperty::ScaleY, {{0, grow}, {end, 1}}),
                 MakeTrack(kFramePath, AnimatedProperty::PositionX, {{0, fromX}, {end, 0}}),
                 MakeTrack(kFramePath, AnimatedProperty::PositionY, {{0, fromY}, {end, 0}})});
}

std::shared_ptr<AnimationClip> ClosingClip() {
    auto clip = Clip("Out", kCloseSeconds,
                     {MakeTrack(kFramePath, AnimatedProperty::ScaleX, {{0, 1}, {kCloseSeconds, 0.2f}}),
                      MakeTrack(kFramePath, AnimatedProperty::ScaleY, {{0, 1}, {kCloseSeconds, 0.2f}})});
    clip->events.push_back(MakeEvent(kCloseSeconds, "DisShop", [](GameObject& o) { o.GetComponent<Shop>()->DisShop(); }));
    return clip;
}

// State 0 waits; "Int" 1..3 starts an opening; the trigger "Out" starts the closing.
std::shared_ptr<AnimatorController> ShopController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Int", ParameterType::Int, 0}, {"Out", ParameterType::Trigger, 0}};
    controller->states.push_back({"Idle", nullptr, 1});
    for (int variant = 1; variant <= 3; ++variant) {
        controller->states.push_back({"Int" + std::to_string(variant), OpeningClip(variant), 1});
        controller->transitions.push_back({kAnyState, variant, {{"Int", ConditionMode::Equals, variant}}});
    }
    controller->states.push_back({"Out", ClosingClip(), 1});
    controller->transitions.push_back({kAnyState, 4, {{"Out", ConditionMode::Trigger, 0}}});
    return controller;
}
}  // namespace

void BuildShopPanel(const ScreenContext& c) {
    ManagerCanvas& screens = c.screens;
    ManagerShop& wallet = c.wallet;
    GameObject* panel = MakeModalPanel(c.runtime, c.canvas, "ShopPanel", "panel_large", {920, 1240});
    panel->AddComponent<SystemBack>()->indexType = SystemBack::kOutShop;
    panel->AddComponent<Shop>();
    Animator* animator = panel->AddComponent<Animator>();
    animator->updateMode = AnimatorUpdateMode::Unscaled;
    animator->SetController(ShopController());
    Transform* frame = PanelFrame(panel);
    MakeText(c.runtime, frame, "Title", "Coins", {0, 480}, {800, 140}, 90);
    MakeText(c.runtime, frame, "Offer", "Watch a video for 25 coins", {0, 200}, {800, 120}, 56);
    wallet.btnRewardCoin = MakeButton(c.runtime, frame, "BtnRewardCoin", "icon_video", {0, 0}, {200, 200});
    // Over the video button, taking its taps, while the offer waits for its cool-down: the
    // button greys out and the wait is written under it.
    Image* blocker = MakeImage(c.runtime, frame, "BlurRewardVideo", "", {0, -20}, {800, 280}, /*raycastTarget=*/true);
    blocker->color = {0, 0, 0, 0};
    auto* countdown = blocker->gameObject()->AddComponent<VideoOfferCountdown>();
    countdown->button = wallet.btnRewardCoin->gameObject()->GetComponent<Image>();
    countdown->label = MakeText(c.runtime, blocker->transform(), "TextNextVideo", "", {0, -150}, {800, 90}, 50);
    // Authored active: the first offer opens once a cool-down has passed.
    wallet.blurRewardVideo = blocker->gameObject();
    screens.btnOutShop = MakeButton(c.runtime, frame, "BtnOutShop", "icon_close", {360, 520}, {160, 160});
    panel->SetActive(false);
    screens.objShopPanel = panel;
    screens.animShop = animator;
}

}  // namespace tabby
