/*
 * Keeps a panel listed with ManagerBack between its enabling and disabling, and runs the one
 * action its authored code stands for. isStart splits the adding between two callbacks: while it
 * is true OnEnable adds nothing, and OnFirstActive clears it and does the adding. Without a
 * ManagerBack instance the callbacks leave the list alone.
 */
#include "flow/SystemBack.h"

#include "flow/ManagerBack.h"
#include "flow/ManagerCanvas.h"
#include "host/game_object.h"
#include "wallet/ManagerShop.h"

namespace tabby {

// The first enabling is registered only here: when a scene loads, ManagerBack may not exist
// yet while the panels are being enabled.
void SystemBack::OnFirstActive() {
    if (!isStart) return;
    isStart = false;
    if (ManagerBack::Instance) ManagerBack::Instance->AddListObj(gameObject());
}

void SystemBack::OnEnable() {
    if (!isStart && ManagerBack::Instance) ManagerBack::Instance->AddListObj(gameObject());
}

void SystemBack::OnDisable() {
    if (ManagerBack::Instance) ManagerBack::Instance->RemoveObj(gameObject());
}

void SystemBack::UnitBack() {
    // This code and kOkRecive return before ManagerCanvas is asked for, so neither requires it.
    // The codes in the switch do, even one without an action.
    if (indexType == kClosePanel) {
        gameObject()->SetActive(false);
        return;
    }
    if (indexType == kOkRecive) {
        ManagerShop::Instance.Required("ManagerShop").OkRecive();
        return;
    }
    ManagerCanvas& canvas = ManagerCanvas::Instance.Required("ManagerCanvas");
    switch (indexType) {
        case kOpenLeave: canvas.OpenLeave(); break;
        case kStayLeave: canvas.Close_Stay_Leave(); break;
        case kBackMenuPack: canvas.BackMenuPackGame(); break;
        case kBackLevel: canvas.BackLevelGame(); break;
        case kOpenPause: canvas.SetOpenPause(true); break;
        case kClosePause: canvas.SetDisPause(); break;
        case kNextLevel: canvas.NextLevel(); break;
        case kCloseGift: canvas.SetCloseGift(); break;
        case kOutShop: canvas.OutShop(); break;
        case kLaterRatting: canvas.LaterRatting(); break;
        case kLeavePlay: canvas.BackLevelGameFromGamePlay(); break;
        default: break;  // a code without an action
    }
}

}  // namespace tabby
