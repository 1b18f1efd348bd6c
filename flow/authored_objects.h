#pragma once
// Small null-tolerant steps on authored objects, shared by the screens controller's files.

#include <string>

#include "host/game_object.h"
#include "host/ui_graphics.h"

namespace tabby {

inline void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
inline void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}
// Child `index` of an object; authored structure is trusted (a missing child throws).
inline GameObject* Child(GameObject* object, int index) { return object->transform()->GetChild(index)->gameObject(); }
inline Text* ChildText(GameObject* object, int index) { return Child(object, index)->GetComponent<Text>(); }

}  // namespace tabby
