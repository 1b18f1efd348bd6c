// The fade between screens: darkens, switches the screens while covered, and clears. It takes
// every tap while it runs, so nothing is pressed halfway through a change of screen.
#include <memory>

#include "flow/ManagerCanvas.h"
#include "flow/PanelEffect.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/clips.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

namespace {
constexpr float kCoveredAt = 0.25f;
constexpr float kFadeSeconds = 0.5f;

std::shared_ptr<AnimationClip> FadeClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Fade";
    clip->length = kFadeSeconds;
    clip->tracks.push_back(MakeTrack({}, AnimatedProperty::ColorA, {{0, 0}, {kCoveredAt, 1}, {kFadeSeconds, 0}}));
    clip->events.push_back(MakeEvent(kCoveredAt, "SetKey", [](GameObject& o) { o.GetComponent<PanelEffect>()->SetKey(); }));
    clip->events.push_back(MakeEvent(kFadeSeconds, "DisObj", [](GameObject& o) { o.GetComponent<PanelEffect>()->DisObj(); }));
    return clip;
}
}  // namespace

void BuildFadeOverlay(const ScreenContext& c) {
    GameObject* fade = MakeCover(c.runtime, c.canvas, "Fade");
    AddImage(fade, "", /*raycastTarget=*/true)->color = {0, 0, 0, 0};
    PanelEffect* effect = fade->AddComponent<PanelEffect>();
    AddOneClipAnimator(fade, FadeClip());
    fade->SetActive(false);
    c.screens.panelFade = fade;
    c.screens.panelEffect = effect;
}

}  // namespace tabby
