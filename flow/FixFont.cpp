/*
 * Applies bulk edits to the texts below an object. Every Fix method passes its edit to
 * ForEachText, which gathers the texts and skips those whose font differs from `font`.
 */
#include "flow/FixFont.h"

#include <cctype>
#include <vector>

#include "host/game_object.h"
#include "host/ui_graphics.h"

namespace tabby {

// Here `change` is the edit passed in and hides the field of that name; in the lambdas below it is
// the field.
template <class Change>
void FixFont::ForEachText(Change change) {
    std::vector<Text*> texts;
    gameObject()->GetComponentsInChildren(texts, /*includeInactive=*/true);
    for (Text* text : texts) {
        if (text->font == font) change(*text);
    }
}

void FixFont::FixSize() {
    // Scales the current size, so a second run compounds: with 4.5, size 14 becomes 63 and then
    // 283.
    ForEachText([this](Text& t) { t.fontSize = static_cast<int>(change * static_cast<float>(t.fontSize)); });
}

void FixFont::FixSizeAndColor() {
    ForEachText([this](Text& t) {
        t.fontSize = static_cast<int>(change * static_cast<float>(t.fontSize));
        t.color = color;
    });
}

void FixFont::FixColor() {
    ForEachText([this](Text& t) { t.color = color; });
}

void FixFont::FixSpace() {
    ForEachText([](Text& t) { t.text = CollapseWhiteSpace(t.text); });
}

std::string CollapseWhiteSpace(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inSpace = false;
    for (char c : text) {
        // The cast matters: isspace is undefined for negative values, which plain char can hold
        // for non-ASCII bytes.
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!inSpace) out.push_back(' ');
            inSpace = true;
        } else {
            out.push_back(c);
            inSpace = false;
        }
    }
    return out;
}

}  // namespace tabby
