// The reward panel: confirms the coins a watched video brought.
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"
#include "wallet/ManagerShop.h"

namespace tabby {

// Fills ManagerShop's fields for the panel, its text and its button; the text is created blank and
// the button gets no listener here.
void BuildRewardPanel(const ScreenContext& c) {
    ManagerShop& wallet = c.wallet;
    GameObject* panel = MakeModalPanel(c.runtime, c.canvas, "RewardPanel", "panel_small", {880, 680});
    panel->AddComponent<SystemBack>()->indexType = SystemBack::kOkRecive;
    Transform* frame = PanelFrame(panel);
    // Groups coin and text under one node, so that objNotAds can show or hide both together while
    // the OK button stays.
    GameObject* coins = MakeNode(c.runtime, frame, "NotAds", {0, 100}, {800, 300});
    MakeImage(c.runtime, coins->transform(), "Coin", "icon_coin", {0, 80}, {120, 120});
    wallet.reciveTextNotAds = MakeText(c.runtime, coins->transform(), "TextReward", "", {0, -60}, {800, 120}, 64);
    wallet.objNotAds = coins;
    wallet.btnOkRecive = MakeButton(c.runtime, frame, "BtnOkRecive", "button_wide", {0, -200}, {560, 150}, "OK");
    panel->SetActive(false);
    wallet.objRecivePanel = panel;
}

}  // namespace tabby
