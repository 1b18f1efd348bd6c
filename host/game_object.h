#pragma once
// A scene object: name, tag, active flag, transform, components and children.
// Objects are made by the runtime (Runtime::CreateObject, CreateTemplate, Instantiate) and
// owned by their parent (or by the runtime for roots). Raw pointers stay valid until the
// object is destroyed; hold an ObjectRef where an object may go away under you.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "host/component.h"
#include "host/transform.h"

namespace tabby {

class Runtime;
class GameObject;

// A reference that turns to nullptr when its object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    GameObject* get() const { return slot_ ? *slot_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

private:
    friend class GameObject;
    explicit ObjectRef(std::shared_ptr<GameObject*> slot) : slot_(std::move(slot)) {}
    std::shared_ptr<GameObject*> slot_;
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // Active together with all its parents, in a live scene (never for a template).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Runtime& runtime() const { return *runtime_; }
    ObjectRef Ref() const;
    // Part of a template (authored data that is only ever copied).
    bool isTemplate() const { return template_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from tabby::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_copy_constructible_v<T>) {
            raw->copier_ = [](const Component& c) -> Component* { return new T(static_cast<const T&>(c)); };
        }
        raw->typeName_ = typeid(T).name();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_) return;
        GetComponents(out);
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class CopyMap;
    GameObject(Runtime* runtime, std::string name);
    void Attach(std::unique_ptr<Component> component);

    // What the hierarchy and transform walks read comes first, to share cache lines.
    Runtime* runtime_;
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inScene_ = false;       // joined a live scene (its components are created)
    bool template_ = false;
    bool persistent_ = false;    // root kept across scene loads
    bool destroyPending_ = false;
    bool destroying_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{this};
    std::string name_;
    std::string tag_ = "Untagged";
    mutable std::shared_ptr<GameObject*> self_;  // made by the first Ref(): most objects never need one
};

inline Transform* Transform::parent() const { return object_->parent_ ? &object_->parent_->transform_ : nullptr; }

inline int Transform::childCount() const { return static_cast<int>(object_->children_.size()); }

inline Transform* Transform::GetChild(int index) const {
    const auto& children = object_->children_;
    if (index < 0 || index >= static_cast<int>(children.size())) ThrowNoChild(index);
    return &children[static_cast<std::size_t>(index)]->transform_;
}

// Maps the objects of an original to those of its fresh copy (see Component::OnCopied).
// References to anything outside the original are returned unchanged.
class CopyMap {
public:
    GameObject* Remap(GameObject* original) const;
    Transform* Remap(Transform* original) const;
    template <class T>
    T* RemapComponent(T* original) const {
        return static_cast<T*>(RemapBase(original));
    }

private:
    friend class Runtime;
    Component* RemapBase(Component* original) const;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs_;  // sorted by original
};

}  // namespace tabby
