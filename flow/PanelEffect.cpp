/*
 * Turns the transition code in indexDir into the ManagerCanvas call that switches the screens. The
 * code must be set before the animation reaches SetKey; an unknown one switches nothing.
 */
#include "flow/PanelEffect.h"

#include "flow/ManagerCanvas.h"
#include "host/game_object.h"

namespace tabby {

void PanelEffect::SetKey() {
    ManagerCanvas& canvas = ManagerCanvas::Instance.Required("ManagerCanvas");
    switch (indexDir) {
        case kMenu: canvas.MenuControl(); break;
        case kPack1:
        // Packs share one call, as MenuPackControl decodes the number itself.
        case -2:
        case -3:
        case -4: canvas.MenuPackControl(indexDir); break;
        case kBackMenuPack: canvas.BackMenuPackControl(); break;
        case kBackLevel: canvas.BackLevelControl(); break;
        case kLoadLevel: canvas.LoadLevelControl(); break;
        case kBackLevelFromGamePlay: canvas.BackLevelControlFromGamePlay(); break;
        case kPlayNow: canvas.PlayNowControl(); break;
        default: break;
    }
}

void PanelEffect::DisObj() { gameObject()->SetActive(false); }

}  // namespace tabby
