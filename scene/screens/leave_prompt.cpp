// The leave prompt, opened by back on the start screen. Staying is the bright main answer.
#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "scene/screens/prompt.h"
#include "scene/screens/screens.h"

namespace tabby {

void BuildLeavePrompt(const ScreenContext& c) {
    ManagerCanvas* screens = &c.screens;
    screens->objLeave = BuildPrompt(c.runtime, c.canvas, "LeavePrompt", SystemBack::kStayLeave, "Leave the game?",
                                    {"BtnStay", "button_wide", "Stay", [screens] { screens->Close_Stay_Leave(); }},
                                    {"BtnLeave", "button_wide_soft", "Leave", [screens] { screens->QuitLeave(); }});
}

}  // namespace tabby
