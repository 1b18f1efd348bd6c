// The leave prompt, opened by back on the start screen.
#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

void BuildLeavePrompt(const ScreenContext& c) {
    ManagerCanvas* screens = &c.screens;
    GameObject* prompt = MakeModalPanel(c.runtime, c.canvas, "LeavePrompt", "panel_small", {880, 680});
    prompt->AddComponent<SystemBack>()->indexType = SystemBack::kStayLeave;
    Transform* frame = PanelFrame(prompt);
    MakeText(c.runtime, frame, "Question", "Leave the game?", {0, 170}, {800, 160}, 72);
    MakeButton(c.runtime, frame, "BtnStay", "button_wide_soft", {0, -60}, {560, 150}, "Stay")->onClick().AddListener([screens] {
        screens->Close_Stay_Leave();
    });
    MakeButton(c.runtime, frame, "BtnLeave", "button_wide", {0, -230}, {560, 150}, "Leave")->onClick().AddListener([screens] {
        screens->QuitLeave();
    });
    prompt->SetActive(false);
    screens->objLeave = prompt;
}

}  // namespace tabby
