#pragma once
// An authoring aid, run by hand on a screen while it is laid out: changes every UI text
// below it (inactive ones too) that uses `font`. The game never calls it.

#include <string>

#include "host/component.h"
#include "host/math.h"

namespace tabby {

class FixFont : public Component {
public:
    std::string font;
    float change = 4.5f;
    Color color;

    void FixSize();          // font size = trunc(change × font size)
    void FixSizeAndColor();  // the same, and the colour
    void FixColor();
    void FixSpace();         // every run of white space becomes one space

private:
    template <class Change>
    void ForEachText(Change change);
};

// `text` with every run of white space replaced by one space.
std::string CollapseWhiteSpace(const std::string& text);

}  // namespace tabby
