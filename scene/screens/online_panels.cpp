#include "scene/screens/online_panels.h"

#include <utility>

#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "online/CloudManager.h"
#include "online/GiftCodePanel.h"
#include "online/InboxPanel.h"
#include "online/LeaderboardPanel.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

OnlinePanelFrame MakeOnlinePanel(Runtime& rt, Transform* canvas, std::string name, std::string title) {
    GameObject* panel = MakeModalPanel(rt, canvas, std::move(name), "panel_large", {920, 1240});
    panel->AddComponent<SystemBack>()->indexType = SystemBack::kClosePanel;
    Transform* frame = PanelFrame(panel);
    MakeText(rt, frame, "Title", std::move(title), {0, 480}, {600, 140}, 80);
    Button* close = MakeButton(rt, frame, "BtnClose", "icon_close", {360, 520}, {160, 160});
    panel->SetActive(false);
    return {panel, frame, close};
}

void BuildOnlinePanels(const ScreenContext& c) {
    CloudManager* cloud = BuildCloudPanel(c);
    LeaderboardPanel* leaderboard = BuildLeaderboardPanel(c);
    InboxPanel* inbox = BuildInboxPanel(c);
    GiftCodePanel* giftCodes = BuildGiftCodePanel(c);  // over the inbox that opens it
    PanelFrame(inbox->gameObject())->Find("BtnGiftCode")->gameObject()->GetComponent<Button>()->onClick().AddListener(
        [giftCodes] { giftCodes->Show(); });
    // Last, so it comes up over a cloud panel that asked for it.
    BuildSignInPanel(c);

    // The start screen's top row: cloud and inbox join the leaderboard button, which keeps
    // its analytics event and now also opens the board.
    Transform* start = c.screens.objStart->transform();
    MakeButton(c.runtime, start, "BtnCloud", "icon_cloud", {-270, 850}, {160, 160})->onClick().AddListener([cloud] {
        cloud->Show();
    });
    MakeButton(c.runtime, start, "BtnInbox", "icon_mail", {270, 850}, {160, 160})->onClick().AddListener([inbox] {
        inbox->Show();
    });
    // The settings lead to the cloud backup too, beside share and rate.
    Transform* settings = c.screens.objPauseStartGame->transform();
    MakeButton(c.runtime, settings, "BtnSettingsCloud", "icon_cloud", {250, -10}, {150, 150})->onClick().AddListener(
        [cloud] { cloud->Show(); });
    MakeText(c.runtime, settings, "CloudWord", "Cloud", {250, -115}, {260, 60}, 40);
    if (Transform* board = start->Find("BtnLeaderboard")) {
        board->gameObject()->GetComponent<Button>()->onClick().AddListener([leaderboard] { leaderboard->Show(); });
    }
}

}  // namespace tabby
