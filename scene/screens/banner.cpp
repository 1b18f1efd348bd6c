// The banner: "Perfect!" after a win, "Go!" at a level start. Its animation plays each time
// it is shown, on game time, so it waits while the game is paused.
#include <memory>

#include "flow/ManagerCanvas.h"
#include "flow/Perfect.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/clips.h"
#include "scene/screens/play_layout.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

namespace {
constexpr float kBannerSeconds = kPerfectBannerSeconds;
constexpr float kGoSoundAt = 0.15f;
// The perfect ribbon's band (150 of its 280 units high, a little below its middle) centred on
// the title row of the top bar, and wide enough to cover the longest title.
constexpr float kPerfectScale = 0.62f;
constexpr float kBannerY = 200;
constexpr float kPerfectX = -30;  // toward the title, which sits left of the middle
constexpr float kPerfectOnTitleRow = kHudTopRowY - kBannerY + 9 * kPerfectScale;

std::shared_ptr<AnimationClip> BannerClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Banner";
    clip->length = kBannerSeconds;
    // Pops in, holds, and flies up, shrinking away.
    for (auto axis : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY}) {
        clip->tracks.push_back(MakeTrack({0}, axis, {{0, 0.2f}, {0.2f, 1.1f}, {0.3f, 1}, {0.9f, 1}, {kBannerSeconds, 0}}));
    }
    clip->tracks.push_back(MakeTrack({0}, AnimatedProperty::PositionY, {{0, 0}, {0.9f, 0}, {kBannerSeconds, 500}}));
    clip->events.push_back(MakeEvent(kGoSoundAt, "GoSound", [](GameObject& o) { o.GetComponent<Perfect>()->GoSound(); }));
    clip->events.push_back(MakeEvent(kBannerSeconds, "SetKey", [](GameObject& o) { o.GetComponent<Perfect>()->SetKey(); }));
    return clip;
}

void BuildGraphic(Runtime& rt, Transform* parent, const char* name, const char* sprite, const char* word, Vec2 at,
                  float scale) {
    Image* ribbon = MakeImage(rt, parent, name, sprite, at, {1000 * scale, 280 * scale});
    Text* text = MakeText(rt, ribbon->transform(), "Word", word, {0, 0}, {900 * scale, 200 * scale},
                          static_cast<int>(120 * scale));
    text->color = {1, 1, 1, 1};
}
}  // namespace

void BuildBanner(const ScreenContext& c) {
    GameObject* banner = MakeNode(c.runtime, c.canvas, "Banner", {0, kBannerY}, {1000, 280});
    GameObject* graphics = MakeCover(c.runtime, banner->transform(), "Graphics");
    // Perfect! lies on the top bar, its band over the level's title, so the cat celebrates on
    // a board left in view; Go! comes while the board already takes touches, so it keeps to
    // the top bar too.
    BuildGraphic(c.runtime, graphics->transform(), "PerfectGraphic", "banner_perfect", "Perfect!",
                 {kPerfectX, kPerfectOnTitleRow}, kPerfectScale);
    BuildGraphic(c.runtime, graphics->transform(), "GoGraphic", "banner_go", "Go!", {0, 640}, 0.55f);
    banner->AddComponent<Perfect>();
    AddOneClipAnimator(banner, BannerClip());
    banner->SetActive(false);
    c.screens.objGoPerfect = banner;
}

}  // namespace tabby
