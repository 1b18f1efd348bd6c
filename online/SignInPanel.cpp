/*
 * Puts one account question to the player and hands the answer to a callback. AskForAccount stores
 * the callback in pending_ and shows the panel; the buttons go through Answer, which checks the
 * fields, and disabling the panel answers cancel if the question is still open. pending_ is
 * emptied before its callback is called, so the same callback cannot run twice.
 */
#include "online/SignInPanel.h"

#include <utility>

#include "host/game_object.h"
#include "host/runtime.h"
#include "host/text_field.h"
#include "host/ui_graphics.h"

namespace tabby {
namespace {

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10: "é" is the
// bytes C3 A9, only C3 counts, and the result is 1.
int CodePoints(const std::string& text) {
    int count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

}  // namespace

void SignInPanel::OnCreate() { runtime().services().Provide<SignInPrompt>(this); }

void SignInPanel::OnDestroy() {
    // Withdraws the service only while it is still this panel, so another one registered since
    // then stays in place.
    if (runtime().services().Find<SignInPrompt>() == this) runtime().services().Provide<SignInPrompt>(nullptr);
}

void SignInPanel::OnDisable() {
    if (passwordField != nullptr) passwordField->SetText("");
    if (pending_) std::exchange(pending_, nullptr)(SignInAnswer{});  // a cancel
}

void SignInPanel::AskForAccount(std::function<void(SignInAnswer)> answer) {
    // Only one question at a time: an older one still open is withdrawn.
    if (pending_) std::exchange(pending_, nullptr)(SignInAnswer{});
    pending_ = std::move(answer);
    Say("");
    if (passwordField != nullptr) passwordField->SetText("");
    gameObject()->SetActive(true);
    if (nameField != nullptr) nameField->Focus();
}

void SignInPanel::OnClickCreate() { Answer(SignInAnswer::Choice::Create); }
void SignInPanel::OnClickSignIn() { Answer(SignInAnswer::Choice::SignIn); }
void SignInPanel::OnClickCancel() { Answer(SignInAnswer::Choice::Cancel); }

void SignInPanel::Answer(SignInAnswer::Choice choice) {
    SignInAnswer answer;
    answer.choice = choice;
    if (choice != SignInAnswer::Choice::Cancel) {
        answer.name = nameField != nullptr ? nameField->text() : std::string();
        answer.password = passwordField != nullptr ? passwordField->text() : std::string();
        // A failed check leaves pending_ set and the panel open, so the player can correct the
        // field and press again.
        if (answer.name.empty()) return Say("Type the account's name.");
        if (choice == SignInAnswer::Choice::Create && CodePoints(answer.password) < kShortestPassword) {
            return Say("Use at least 8 characters for the password.");
        }
        if (answer.password.empty()) return Say("Type the password.");
    }
    // The password leaves the panel with the answer; nothing keeps it.
    if (passwordField != nullptr) passwordField->SetText("");
    // pending_ is emptied before the panel is hidden, because hiding it leads to OnDisable, which
    // would otherwise answer cancel ahead of the real choice.
    std::function<void(SignInAnswer)> done = std::exchange(pending_, nullptr);
    gameObject()->SetActive(false);
    if (done) done(std::move(answer));
}

void SignInPanel::Say(const char* message) {
    if (messageText != nullptr) messageText->text = message;
}

}  // namespace tabby
