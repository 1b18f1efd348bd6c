#pragma once
// What the online panels share: a line that tells the player what is going on, closing, and
// acting once the device is logged in to the backend (the start-up login may be off or may
// have failed, so they log in themselves and say so when that fails).

#include <functional>
#include <string>

#include "host/component.h"

namespace tabby {

class Text;

class OnlinePanel : public Component {
public:
    // Authored.
    Text* messageText = nullptr;

    void OnClose();

protected:
    void Say(std::string text);
    // Shows the panel saying "Loading..." and runs `load` once logged in, or says `unreachable`.
    void OpenAndLoad(std::function<void()> load, std::string unreachable);
    // Runs `then` once logged in, or `offline` when the login fails (or there is no backend).
    // Neither runs once the panel is gone (a scene reload).
    void WhenLoggedIn(std::function<void()> then, std::function<void()> offline);
};

}  // namespace tabby
