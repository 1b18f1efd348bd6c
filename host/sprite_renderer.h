#pragma once
// A sprite drawn in world space. The sprite is a name the renderer resolves to an image;
// `size` is the drawn size in world units before the object's scale.

#include <string>

#include "host/component.h"
#include "host/math.h"

namespace tabby {

class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color;
    int sortingOrder = 0;  // higher draws on top
    bool flipX = false;
    bool flipY = false;
    Vec2 size{1, 1};
};

// Text drawn in world space. fontSize is the line height in world units.
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class WorldText : public Component {
public:
    std::string text;
    std::string font;
    float fontSize = 0.5f;
    Color color;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    int sortingOrder = 0;
};

}  // namespace tabby
