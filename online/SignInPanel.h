#pragma once
// The sign-in panel: asks the player for the backup account that the saved-games sign-in
// needs (name and password) and answers create, sign in or cancel. It is the SignInPrompt
// service while it exists; closing it any other way (the back key, a scene reload) answers
// cancel, so a question is always answered once.

#include <functional>

#include "host/component.h"
#include "host/sign_in_prompt.h"

namespace tabby {

class Text;
class TextField;

class SignInPanel : public Component, public SignInPrompt {
public:
    // Authored.
    TextField* nameField = nullptr;
    TextField* passwordField = nullptr;
    Text* messageText = nullptr;

    // The server refuses shorter passwords for a new account; saying so here saves a round trip.
    static constexpr int kShortestPassword = 8;

    void AskForAccount(std::function<void(SignInAnswer)> answer) override;
    void OnClickCreate();
    void OnClickSignIn();
    void OnClickCancel();

    bool asking() const { return static_cast<bool>(pending_); }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Answer(SignInAnswer::Choice choice);
    void Say(const char* message);

    std::function<void(SignInAnswer)> pending_;
};

}  // namespace tabby
