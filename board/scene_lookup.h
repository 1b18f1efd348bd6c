#pragma once
// Small lookups the board makes on authored objects, with a clear error when the authored
// data does not have what is asked for.

#include <string>

#include "host/game_object.h"
#include "host/host_error.h"

namespace tabby {

inline GameObject* ChildObject(const GameObject* object, int index) {
    return object->transform()->GetChild(index)->gameObject();
}

// The cell a visual sits in (its parent), or nullptr for a root.
inline GameObject* ParentObject(const GameObject* object) {
    Transform* parent = object->transform()->parent();
    return parent != nullptr ? parent->gameObject() : nullptr;
}

template <class T>
T& RequiredComponent(const GameObject* object, const char* what) {
    T* component = object->GetComponent<T>();
    if (component == nullptr) throw HostError(std::string(what) + " missing on \"" + object->name() + "\"");
    return *component;
}

// A controller the board calls through its single instance.
template <class T>
T& RequiredInstance(T* instance, const char* name) {
    if (instance == nullptr) throw HostError(std::string("no ") + name + " in the scene");
    return *instance;
}

}  // namespace tabby
