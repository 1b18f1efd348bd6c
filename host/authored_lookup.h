#pragma once
// Lookups on authored objects and fields, with one policy: what the scene data does not have
// is an authoring fault and throws a HostError naming it, which the runtime logs at the edge
// of the callback. Code reached only from a built scene uses its references without checks:
// each controller checks them all once, when it starts (RequireReferences).

#include <string>
#include <string_view>
#include <vector>

#include "host/game_object.h"
#include "host/host_error.h"

namespace tabby {

// Child `index` of an object; a missing child throws.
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

// A reference field that has to be wired, named "Owner.field" in the error.
template <class T>
T& RequiredField(T* field, const char* name) {
    if (field == nullptr) throw HostError(std::string(name) + " is not set in the scene");
    return *field;
}

// One reference field of a controller, by name.
struct AuthoredReference {
    const char* name;
    const void* value;
};

// Throws naming every reference of `owner` that the scene left unset.
void RequireReferences(std::string_view owner, const std::vector<AuthoredReference>& references);

}  // namespace tabby
