#pragma once
// UI graphics: images and texts. Both are hit by the UI ray cast when raycastTarget is set.

#include <string>

#include "host/component.h"
#include "host/math.h"
#include "host/sprite_renderer.h"

namespace tabby {

class UiGraphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public UiGraphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1, drawn share of a Filled image
    bool preserveAspect = false;
};

class Text : public UiGraphic {
public:
    std::string text;
    std::string font;
    int fontSize = 48;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

}  // namespace tabby
