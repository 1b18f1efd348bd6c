#pragma once
// How the saved-games sign-in asks the player for a backup account. The game's sign-in
// panel provides it; without one a sign-in fails at once.

#include <functional>
#include <string>

namespace tabby {

struct SignInAnswer {
    enum class Choice { Cancel, Create, SignIn };
    Choice choice = Choice::Cancel;
    std::string name;
    std::string password;
};

class SignInPrompt {
public:
    virtual ~SignInPrompt() = default;
    // Shows the prompt; `answer` is called once, on the main thread, with the player's choice.
    virtual void AskForAccount(std::function<void(SignInAnswer)> answer) = 0;
};

}  // namespace tabby
