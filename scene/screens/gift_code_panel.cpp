// The gift-code panel: a code typed in and redeemed.
#include "host/button.h"
#include "host/runtime.h"
#include "host/text_field.h"
#include "online/GiftCodePanel.h"
#include "scene/screens/online_panels.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

// The panel's component holds the input field and the message label, and the handlers capture only
// the component, so everything they need is reached through it.
GiftCodePanel* BuildGiftCodePanel(const ScreenContext& c) {
    const OnlinePanelFrame p = MakeOnlinePanel(c.runtime, c.canvas, "GiftCodePanel", "Gift code");
    GiftCodePanel* gift = p.panel->AddComponent<GiftCodePanel>();
    MakeImage(c.runtime, p.frame, "Gift", "gift_closed", {0, 270}, {220, 220});
    gift->codeField = MakeTextField(c.runtime, p.frame, "CodeField", "Code", {0, 60}, 40);
    // Submitting the field and pressing the button both call OnClickRedeem, so a code takes the
    // same path either way.
    gift->codeField->onSubmit = [gift] { gift->OnClickRedeem(); };
    // Starts empty; the component keeps the pointer so that it can change the text.
    gift->messageText = MakeText(c.runtime, p.frame, "Message", "", {0, -110}, {760, 160}, 48);
    MakeButton(c.runtime, p.frame, "BtnRedeem", "button_wide", {0, -320}, {560, 150}, "Redeem")
        ->onClick()
        .AddListener([gift] { gift->OnClickRedeem(); });
    p.close->onClick().AddListener([gift] { gift->OnClose(); });
    return gift;
}

}  // namespace tabby
