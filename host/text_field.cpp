/*
 * Edits a UTF-8 value from the frame's typed text and renders it into textComponent. OnUpdate
 * feeds Apply, which splits the input at erases and passes the pieces to Append; Show then
 * rebuilds the visible string. The keyboard owner is held by Input, not here, so focus tests
 * compare textFocus() with this, and Show must run after a change of it.
 */
#include "host/text_field.h"

#include <cmath>

#include "common/string_compressor.h"
#include "host/game_object.h"
#include "host/input.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"

namespace tabby {
namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CodePoints(std::string_view utf8) {
    int count = 0;
    for (const char c : utf8) count += IsContinuation(c) ? 0 : 1;
    return count;
}

// Byte length of the UTF-8 sequence a lead byte starts (text already checked as UTF-8).
std::size_t SequenceLength(char lead) {
    const auto b = static_cast<unsigned char>(lead);
    return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

}  // namespace

// Leaves display_ and caretSince_ at their defaults; the copy's first Show rebuilds display_.
TextField::TextField(const TextField& other)
    : UpdatingComponent(other),
      textComponent(other.textComponent),
      placeholder(other.placeholder),
      maxLength(other.maxLength),
      hideCharacters(other.hideCharacters),
      text_(other.text_) {}

void TextField::OnCopied(const CopyMap& map) {
    textComponent = map.RemapComponent(textComponent);
    placeholder = map.Remap(placeholder);
}

void TextField::SetText(std::string_view text) {
    text_.clear();
    Append(text);
    Show();
}

void TextField::Append(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) return;  // a platform hands over whole characters; anything else is noise
    // Without a limit the byte count serves as room: it is never below the number of code points,
    // so it cannot run out early.
    int room = maxLength > 0 ? maxLength - CodePoints(text_) : static_cast<int>(utf8.size());
    for (std::size_t i = 0; i < utf8.size() && room > 0;) {
        const std::size_t n = SequenceLength(utf8[i]);
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Control characters are skipped without using up room.
        if (lead >= 0x20 && lead != 0x7F) {
            text_.append(utf8.substr(i, n));
            --room;
        }
        i += n;
    }
}

void TextField::Apply(std::string_view typed) {
    while (!typed.empty()) {
        // For "ab\bc" this appends "ab", drops the b, then appends "c", leaving "ac"; an erase on
        // an empty value does nothing.
        const std::size_t erase = typed.find('\b');
        Append(typed.substr(0, erase));
        if (erase == std::string_view::npos) break;
        while (!text_.empty() && IsContinuation(text_.back())) text_.pop_back();
        if (!text_.empty()) text_.pop_back();
        typed.remove_prefix(erase + 1);
    }
}

void TextField::Focus() {
    Input& input = runtime().input();
    if (input.textFocus() == this || !enabled() || !gameObject()->activeInHierarchy()) return;
    TextField* previous = input.textFocus();
    input.SetTextFocus(this);
    // Comes after the switch, so the previous field sees itself unfocused and drops its caret.
    if (previous != nullptr) previous->Show();
    caretSince_ = runtime().time().unscaledTime();
    Show();
}

void TextField::Blur() {
    Input& input = runtime().input();
    if (input.textFocus() != this) return;
    input.SetTextFocus(nullptr);
    Show();
}

bool TextField::focused() const { return runtime().input().textFocus() == this; }

void TextField::OnEnable() { Show(); }

void TextField::OnDisable() { Blur(); }

void TextField::OnUpdate() {
    if (!focused()) return;
    const Input& input = runtime().input();
    if (!input.typedText().empty()) {
        Apply(input.typedText());
        caretSince_ = runtime().time().unscaledTime();
    }
    // Checked after the typed text, so onSubmit sees characters that arrived in the same frame.
    if (input.GetKeyDown(KeyCode::Return)) {
        Blur();
        if (onSubmit) onSubmit();
        return;
    }
    Show();
}

bool TextField::CaretShown() const {
    if (!focused()) return false;
    const double since = runtime().time().unscaledTime() - caretSince_;
    // Even half periods show the caret: 0.3 s gives 0, shown; 0.7 s gives 1, hidden; 1.0 s gives
    // 2, shown again.
    return static_cast<long>(std::floor(since / kCaretHalfPeriod)) % 2 == 0;
}

void TextField::Show() {
    if (placeholder != nullptr) {
        const bool wanted = text_.empty() && !focused();
        if (placeholder->activeSelf() != wanted) placeholder->SetActive(wanted);
    }
    if (textComponent == nullptr) return;
    display_.clear();
    if (hideCharacters) {
        display_.append(static_cast<std::size_t>(CodePoints(text_)), '*');
    } else {
        display_.append(text_);
    }
    if (CaretShown()) display_.push_back('|');
    if (textComponent->text != display_) textComponent->text = display_;
}

}  // namespace tabby
