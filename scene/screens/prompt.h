#pragma once
// A small prompt: a question and two answers over a dimmed screen, hidden until asked for.

#include <functional>
#include <string>

namespace tabby {

class GameObject;
class Runtime;
class Transform;

struct PromptAnswer {
    std::string buttonName;
    std::string sprite;
    std::string label;
    std::function<void()> action;
};

// `backCode` is the prompt's SystemBack code; the first answer sits above the second.
GameObject* BuildPrompt(Runtime& runtime, Transform* canvas, std::string name, int backCode, std::string question,
                        PromptAnswer first, PromptAnswer second);

}  // namespace tabby
