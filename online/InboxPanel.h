#pragma once
// The inbox panel: the player's messages from the backend manager's mailbox. Opening a
// message shows its text and grants its coins ("coins:N|text"), then deletes it. A message is
// granted once only: its id joins the settings store's granted list, flushed together with
// the coins, before the deletion is sent, so a game killed in between finds the id again.
// The ids are kept after the deletion too: a mailbox read sent before it may answer later and
// bring the message back. Message ids are never reused.

#include <map>
#include <string>
#include <vector>

#include "online/OnlinePanel.h"

namespace tabby {

class GameObject;
class Text;

class InboxPanel : public OnlinePanel {
public:
    struct Row {
        GameObject* root = nullptr;  // taps open the message
        Text* text = nullptr;
        Text* coins = nullptr;
    };

    // Authored.
    std::vector<Row> rows;  // the messages shown, first ids first

    // Settings-store string: the JSON array of message ids already granted.
    static constexpr const char* kGrantedKey = "MailGranted";

    void Show();
    void OnClickOpen(int row);

    // The ids in the rows, in order.
    const std::vector<std::string>& shownIds() const { return ids_; }

private:
    void Load();
    // Shows the first messages of mail_ in the rows.
    void Fill();

    std::map<std::string, std::string> mail_;  // id -> content, as last loaded, less those opened
    std::vector<std::string> ids_;
};

}  // namespace tabby
