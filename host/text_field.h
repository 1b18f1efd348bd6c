#pragma once
// A one-line text entry: tapping it (through a Button on the same object, wired by the scene)
// gives it the keyboard; while it has it, the platform's typed text and erases reach `text`,
// and its Text shows the value with a blinking caret. One field has the keyboard at a time;
// a field loses it when it is disabled, when another takes it, or on Return, which also
// runs onSubmit.

#include <functional>
#include <string>
#include <string_view>

#include "host/component.h"

namespace tabby {

class Text;

class TextField : public UpdatingComponent {
public:
    TextField() = default;
    TextField(const TextField& other);

    // Authored.
    Text* textComponent = nullptr;   // shows the value (or its mask) and the caret
    GameObject* placeholder = nullptr;  // shown while the value is empty and the field has no keyboard
    int maxLength = 0;               // most code points; 0 for no limit
    bool hideCharacters = false;     // show one '*' per code point (passwords)
    // Runs on Return, after the field gave the keyboard back. Not copied with the object.
    std::function<void()> onSubmit;

    const std::string& text() const { return text_; }
    // Replaces the value: malformed UTF-8 and control characters are dropped, the rest is cut
    // to maxLength.
    void SetText(std::string_view text);

    void Focus();
    void Blur();
    bool focused() const;

    // Half the caret's blink period, real seconds.
    static constexpr double kCaretHalfPeriod = 0.5;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnCopied(const CopyMap& map) override;

private:
    // Applies typed text in which each '\b' erases the last code point.
    void Apply(std::string_view typed);
    void Append(std::string_view utf8);
    void Show();

    bool CaretShown() const;

    std::string text_;
    std::string display_;  // reused: what textComponent should show
    double caretSince_ = 0;  // real time of the focus or the last edit: the caret shows at once
};

}  // namespace tabby
