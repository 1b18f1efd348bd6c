#pragma once
// Small builders for authored UI elements.

#include <string>

#include "host/math.h"

namespace tabby {

class GameObject;
class Image;
class Runtime;
class Text;
class Transform;

// An element of `size` canvas units at an anchor point of its parent.
GameObject* AddUiElement(Runtime& runtime, std::string name, Transform* parent, Vec2 anchor, Vec2 size);
// An element over the whole of its parent.
GameObject* AddUiPanel(Runtime& runtime, std::string name, Transform* parent);

// A picture that lets touches through unless `blocksTouches`.
Image* AddPicture(GameObject* object, std::string sprite, bool blocksTouches);
// A label; labels never take touches.
Text* AddLabel(GameObject* object, std::string text, int fontSize, Color color);

}  // namespace tabby
