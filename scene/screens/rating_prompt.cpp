// The rating prompt, offered at a few star totals instead of the win panel; back means later.
#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

void BuildRatingPrompt(const ScreenContext& c) {
    ManagerCanvas* screens = &c.screens;
    GameObject* prompt = MakeModalPanel(c.runtime, c.canvas, "RatingPrompt", "panel_small", {880, 680});
    prompt->AddComponent<SystemBack>()->indexType = SystemBack::kLaterRatting;
    Transform* frame = PanelFrame(prompt);
    MakeText(c.runtime, frame, "Question", "Enjoying the trail? Rate it!", {0, 170}, {800, 200}, 64);
    MakeButton(c.runtime, frame, "BtnRateOk", "button_wide", {0, -60}, {560, 150}, "Rate")->onClick().AddListener([screens] {
        screens->OkRattingPanel();
    });
    MakeButton(c.runtime, frame, "BtnRateLater", "button_wide_soft", {0, -230}, {560, 150}, "Later")
        ->onClick()
        .AddListener([screens] { screens->LaterRatting(); });
    prompt->SetActive(false);
    screens->objRatting = prompt;
}

}  // namespace tabby
