/*
 * Keeps the weak references, active flag and component attachment of scene objects, and translates
 * pointers from an original to its copy. An object shares one slot with its ObjectRefs, and
 * CopyMap searches its sorted pairs to find each counterpart.
 */
#include "host/game_object.h"

#include <algorithm>

#include "host/runtime.h"

namespace tabby {

GameObject::GameObject(Runtime* runtime, std::string name)
    : runtime_(runtime), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Refs can outlive the object through the shared slot, so clearing it turns them all to null
    // at once.
    if (self_) *self_ = nullptr;
}

ObjectRef GameObject::Ref() const {
    if (!self_) self_ = std::make_shared<GameObject*>(const_cast<GameObject*>(this));
    return ObjectRef(self_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    runtime_->RefreshHierarchy(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    components_.push_back(std::move(component));
    runtime_->AttachComponent(*this, c);
}

namespace {
bool ByOriginal(const std::pair<const GameObject*, GameObject*>& a, const GameObject* b) { return a.first < b; }
}  // namespace

GameObject* CopyMap::Remap(GameObject* original) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original, ByOriginal);
    return it != pairs_.end() && it->first == original ? it->second : original;
}

Transform* CopyMap::Remap(Transform* original) const {
    if (original == nullptr) return nullptr;
    return Remap(original->gameObject())->transform();
}

Component* CopyMap::RemapBase(Component* original) const {
    if (original == nullptr) return nullptr;
    const GameObject* owner = original->gameObject();
    GameObject* copy = Remap(original->gameObject());
    if (copy == owner) return original;
    const auto& from = owner->components();
    // Components are matched by position: component 2 of the original maps to component 2 of the
    // copy. If the copy has fewer, the original is returned.
    for (std::size_t i = 0; i < from.size() && i < copy->components().size(); ++i) {
        if (from[i].get() == original) return copy->components()[i].get();
    }
    return original;
}

}  // namespace tabby
