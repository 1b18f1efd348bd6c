// The inbox panel: the player's messages, each opened by a tap, and the button to the gift code.
#include <string>

#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "online/InboxPanel.h"
#include "scene/screens/online_panels.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

namespace {
constexpr int kRows = 4;
}

InboxPanel* BuildInboxPanel(const ScreenContext& c) {
    const OnlinePanelFrame p = MakeOnlinePanel(c.runtime, c.canvas, "InboxPanel", "Inbox");
    InboxPanel* inbox = p.panel->AddComponent<InboxPanel>();
    for (int i = 0; i < kRows; ++i) {
        const std::string name = "Mail" + std::to_string(i);
        Button* row = MakeButton(c.runtime, p.frame, name, "row_box", {0, 320.0f - 140.0f * static_cast<float>(i)}, {800, 120});
        row->onClick().AddListener([inbox, i] { inbox->OnClickOpen(i); });
        Transform* t = row->transform();
        MakeImage(c.runtime, t, "Icon", "icon_mail", {-330, 0}, {90, 90});
        Text* text = MakeText(c.runtime, t, "Text", "", {-20, 0}, {520, 100}, 44);
        text->alignment = TextAlignment::MiddleLeft;
        Text* coins = MakeText(c.runtime, t, "Coins", "", {320, 0}, {140, 100}, 48);
        inbox->rows.push_back({row->gameObject(), text, coins});
        row->gameObject()->SetActive(false);
    }
    inbox->messageText = MakeText(c.runtime, p.frame, "Message", "", {0, -270}, {760, 180}, 48);
    // Opens the gift-code panel, which comes up over this one (see BuildOnlinePanels).
    MakeButton(c.runtime, p.frame, "BtnGiftCode", "button_wide_soft", {0, -470}, {560, 150}, "Gift code");
    p.close->onClick().AddListener([inbox] { inbox->OnClose(); });
    return inbox;
}

}  // namespace tabby
