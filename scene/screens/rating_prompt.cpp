// The rating prompt, offered at a few star totals instead of the win panel; back means later.
#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "scene/screens/prompt.h"
#include "scene/screens/screens.h"

namespace tabby {

void BuildRatingPrompt(const ScreenContext& c) {
    ManagerCanvas* screens = &c.screens;
    screens->objRatting = BuildPrompt(c.runtime, c.canvas, "RatingPrompt", SystemBack::kLaterRatting,
                                      "Enjoying the trail?\nRate it!",  // two lines, never a lone word
                                      {"BtnRateOk", "button_wide", "Rate", [screens] { screens->OkRattingPanel(); }},
                                      {"BtnRateLater", "button_wide_soft", "Later", [screens] { screens->LaterRatting(); }});
}

}  // namespace tabby
