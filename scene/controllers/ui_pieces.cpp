/*
 * Bundles the repeated steps of making UI: two functions create an object with a fixed or a
 * stretched rectangle, and two add a picture or a label to an object that already exists. Callers
 * make the element first, then dress it.
 */
#include "scene/controllers/ui_pieces.h"

#include <utility>

#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"

namespace tabby {

GameObject* AddUiElement(Runtime& runtime, std::string name, Transform* parent, Vec2 anchor, Vec2 size) {
    GameObject* object = runtime.CreateObject(std::move(name), parent);
    object->AddComponent<UiRect>()->SetFixed(anchor, size);
    return object;
}

GameObject* AddUiPanel(Runtime& runtime, std::string name, Transform* parent) {
    GameObject* object = runtime.CreateObject(std::move(name), parent);
    object->AddComponent<UiRect>()->SetStretch();
    return object;
}

Image* AddPicture(GameObject* object, std::string sprite, bool blocksTouches) {
    Image* image = object->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->raycastTarget = blocksTouches;
    return image;
}

Text* AddLabel(GameObject* object, std::string text, int fontSize, Color color) {
    Text* label = object->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    // Set explicitly so that a label lying over a button does not take the press meant for the
    // button.
    label->raycastTarget = false;
    return label;
}

}  // namespace tabby
