#pragma once
// The panels of the online features: cloud backup, leaderboard, inbox, gift code and the
// backup account's sign-in, each closed by the back key. The start screen gets their buttons.

#include <string>

namespace tabby {

class Button;
class CloudManager;
class GameObject;
class GiftCodePanel;
class InboxPanel;
class LeaderboardPanel;
class Runtime;
class SignInPanel;
class Transform;
struct ScreenContext;

// A large modal panel with a title and a close button, hidden, that the back key closes.
struct OnlinePanelFrame {
    GameObject* panel;
    Transform* frame;
    Button* close;
};
OnlinePanelFrame MakeOnlinePanel(Runtime& runtime, Transform* canvas, std::string name, std::string title);

CloudManager* BuildCloudPanel(const ScreenContext& context);
LeaderboardPanel* BuildLeaderboardPanel(const ScreenContext& context);
GiftCodePanel* BuildGiftCodePanel(const ScreenContext& context);
InboxPanel* BuildInboxPanel(const ScreenContext& context);  // with a button "BtnGiftCode" to wire
SignInPanel* BuildSignInPanel(const ScreenContext& context);

// All of them, over the other panels, and the ways to them from the start screen.
void BuildOnlinePanels(const ScreenContext& context);

}  // namespace tabby
