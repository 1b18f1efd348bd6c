/*
 * Builds, copies, moves and tears down the trees of game objects and keeps their components'
 * lifecycle in step. An object starts outside the scene; it joins through NewObject, JoinScene or
 * a copy, and only then can it be active. Creation comes before enabling: CreatePass runs OnCreate
 * over a whole subtree, then RefreshHierarchy works out activity from the top down and
 * RefreshComponent sends OnEnable or OnDisable. Destruction runs the same path backwards and hands
 * the emptied objects to a spare pool that MakeObject draws on. Callbacks can re-enter these
 * methods, so state flags are set before each call.
 */
#include "host/runtime.h"

#include <algorithm>
#include <new>

#include "host/audio.h"
#include "host/camera.h"
#include "host/host_error.h"
#include "host/pointer_dispatch.h"
#include "host/renderer.h"

namespace tabby {

Runtime::Runtime() : pointer_(std::make_unique<PointerDispatch>(*this)) {
    pendingStarts_.reserve(256);
    pendingDestroys_.reserve(256);
    roots_.reserve(64);
}

Runtime::~Runtime() {
    // Tear the scene down with its callbacks, so components can let go of what they hold.
    while (!roots_.empty()) DestroyImmediate(roots_.back().get());
    while (!templates_.empty()) DestroyImmediate(templates_.back().get());
}

// --- objects -------------------------------------------------------------------------

std::vector<std::unique_ptr<GameObject>>& Runtime::SiblingsOf(GameObject& object) {
    // The answer follows parent_, so an object has to be taken out of its old list before parent_
    // changes.
    if (object.parent_) return object.parent_->children_;
    return object.template_ ? templates_ : roots_;
}

std::vector<std::unique_ptr<GameObject>>::iterator Runtime::SiblingSlot(GameObject& object) {
    // From the back: an object tends to leave its parent soon after it joined (the board's
    // pool hands out the visual it took back last), so this is usually one step.
    auto& siblings = SiblingsOf(object);
    for (auto it = siblings.end(); it != siblings.begin();) {
        if ((--it)->get() == &object) return it;
    }
    return siblings.end();
}

std::unique_ptr<GameObject> Runtime::MakeObject(std::string name) {
    if (spareObjects_.empty()) return std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    // A fresh object in a destroyed one's memory, keeping its lists' room.
    std::unique_ptr<GameObject> made = std::move(spareObjects_.back());
    spareObjects_.pop_back();
    // The emptied lists are moved out before the destructor runs, as it would free their capacity,
    // and are put back after the new object is constructed at the same address.
    auto children = std::move(made->children_);
    auto components = std::move(made->components_);
    GameObject* at = made.get();
    at->~GameObject();
    new (at) GameObject(this, std::move(name));
    at->children_ = std::move(children);
    at->components_ = std::move(components);
    return made;
}

void Runtime::Recycle(std::unique_ptr<GameObject> object) {
    // Taken apart as its destructor would, components before children, but kept for reuse.
    object->components_.clear();
    // Each descendant goes into the pool as an object of its own, so a tree of 10 objects can
    // yield 10 spares.
    for (auto& child : object->children_) Recycle(std::move(child));
    object->children_.clear();
    // Nulled before it is let go, so another holder of this cell reads null and not the address of
    // memory about to be reused.
    if (object->self_) *object->self_ = nullptr;
    object->self_.reset();
    // Once the pool holds kSpareObjects entries, the object is freed when this function returns.
    if (spareObjects_.size() < kSpareObjects) spareObjects_.push_back(std::move(object));
}

// `pending` keeps a copy out of the scene until Copy has filled it in. A child of a template
// becomes a template whatever `asTemplate` says.
GameObject* Runtime::NewObject(std::string name, GameObject* parent, bool asTemplate, bool pending) {
    std::unique_ptr<GameObject> made = MakeObject(std::move(name));
    GameObject* object = made.get();
    object->template_ = asTemplate || (parent != nullptr && parent->template_);
    object->parent_ = parent;
    SiblingsOf(*object).push_back(std::move(made));
    if (object->template_ || pending) return object;
    // Only roots are queued while a builder runs. A child made under such a root finds its parent
    // outside the scene, so it stays outside too and comes in with the root.
    if (parent == nullptr && buildDepth_ > 0) {
        building_.push_back(object->Ref());
        return object;
    }
    object->inScene_ = parent == nullptr || parent->inScene_;
    if (object->inScene_) RefreshHierarchy(*object);
    return object;
}

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent ? parent->gameObject() : nullptr, false, false);
}

GameObject* Runtime::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, true, false); }

GameObject* Runtime::FindObject(std::string_view name) const {
    struct Search {
        static GameObject* In(GameObject& o, std::string_view name) {
            if (o.name() == name) return &o;
            for (const auto& child : o.children_) {
                if (GameObject* found = In(*child, name)) return found;
            }
            return nullptr;
        }
    };
    for (const auto& root : roots_) {
        if (GameObject* found = Search::In(*root, name)) return found;
    }
    return nullptr;
}

void Runtime::AttachComponent(GameObject& object, Component& component) {
    component.object_ = &object;
    // Outside the scene the component just waits: CreatePass calls its OnCreate when the object
    // comes in.
    if (!object.inScene_) return;
    component.created_ = true;
    Guard("OnCreate", [&] { component.OnCreate(); });
    RefreshComponent(component);
}

// Reaches inactive objects too, since OnCreate does not depend on activity. The loops go by index
// and read the size again each time, because OnCreate may append components or children; the
// created_ check keeps a second pass from repeating the call.
void Runtime::CreatePass(GameObject& object) {
    if (object.template_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.created_) continue;
        c.created_ = true;
        Guard("OnCreate", [&] { c.OnCreate(); });
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) CreatePass(*object.children_[i]);
}

void Runtime::JoinScene(GameObject& object) {
    struct Mark {
        static void In(GameObject& o) {
            o.inScene_ = true;
            for (const auto& child : o.children_) In(*child);
        }
    };
    if (object.template_ || object.inScene_) return;
    // The whole subtree is marked before anything is enabled. ShouldBeActive needs inScene_, so a
    // child marked later would be passed over and stay inactive.
    Mark::In(object);
    RefreshHierarchy(object);
}

bool Runtime::ShouldBeActive(const GameObject& object, bool parentActive) {
    return object.inScene_ && object.activeSelf_ && !object.destroying_ && parentActive;
}

void Runtime::RefreshHierarchy(GameObject& object) {
    // A root has no parent to hold it back, so it counts as having an active one.
    const bool parentActive = object.parent_ == nullptr || object.parent_->activeInHierarchy_;
    if (ShouldBeActive(object, parentActive) != object.activeInHierarchy_) FlipHierarchy(object);
}

// Switches one object, then those children whose state changes with it. With an active root over A
// (activeSelf_ true) and B (false), switching the root off flips the root and A; B was inactive
// already and is skipped. The new state is stored first because RefreshComponent and the child
// test both read it.
void Runtime::FlipHierarchy(GameObject& object) {
    const bool active = !object.activeInHierarchy_;
    object.activeInHierarchy_ = active;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        RefreshComponent(c);
        // Comes after OnDisable, so a routine started in that callback is stopped as well.
        if (!active) c.StopAllCoroutines();
    }
    // Children whose state stays are skipped here rather than in a call: most of them.
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        if (ShouldBeActive(child, object.activeInHierarchy_) != child.activeInHierarchy_) FlipHierarchy(child);
    }
}

void Runtime::RefreshComponent(Component& c) {
    const bool live = c.created_ && c.enabled_ && c.object_->activeInHierarchy_;
    if (live == c.live_) return;
    // Stored before the callbacks, so a nested call that finds the same state returns at once
    // instead of repeating OnEnable or OnDisable.
    c.live_ = live;
    if (live) {
        if (c.everyFrame_) updates_.Add(&c);
        // startPending_ prevents a second entry when a component is disabled and enabled again
        // before its first start.
        if (!c.started_ && !c.startPending_) {
            c.startPending_ = true;
            pendingStarts_.push_back(&c);
        }
        Guard("OnEnable", [&] { c.OnEnable(); });
    } else {
        updates_.Remove(&c);
        Guard("OnDisable", [&] { c.OnDisable(); });
    }
}

void Runtime::ReleaseComponent(Component& c) {
    if (c.created_) Guard("OnDestroy", [&] { c.OnDestroy(); });
    if (c.routines_ > 0 || c.invokes_ > 0) scheduler_.Forget(c);
    updates_.Remove(&c);
    // The entry is nulled and not erased, so the others keep their places; whoever walks the list
    // has to skip nulls.
    if (c.startPending_) std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c, static_cast<Component*>(nullptr));
}

void Runtime::Reparent(GameObject& object, GameObject* parent) {
    // The walk begins at the new parent itself, so it catches both an object put under itself and
    // one put under its own descendant. Both checks throw before anything has changed.
    for (GameObject* up = parent; up != nullptr; up = up->parent_) {
        if (up == &object) throw HostError("SetParent: '" + object.name() + "' cannot go under itself");
    }
    if (parent != nullptr && parent->template_ != object.template_) {
        throw HostError("SetParent: '" + object.name() + "' cannot move between a template and the scene");
    }
    const auto it = SiblingSlot(object);
    std::unique_ptr<GameObject> held = std::move(*it);
    SiblingsOf(object).erase(it);
    object.parent_ = parent;
    // SiblingsOf now gives the new parent's list. The object becomes the last child, even when the
    // parent is the same as before.
    SiblingsOf(object).push_back(std::move(held));
    if (!object.inScene_ && parent != nullptr && parent->inScene_) {
        // Every OnCreate in the subtree runs before the first OnEnable.
        CreatePass(object);
        JoinScene(object);
        return;
    }
    RefreshHierarchy(object);
}

GameObject* Runtime::CopyTree(const GameObject& original, GameObject* parent, CopyMap& map) {
    // Template status comes from the new parent, not the original, which is how a template's copy
    // can enter the scene.
    GameObject* copy = NewObject(original.name_, parent, parent != nullptr && parent->template_, true);
    copy->tag_ = original.tag_;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.SetLocalPosition(original.transform_.localPosition());
    copy->transform_.SetLocalEulerAngles(original.transform_.localEulerAngles());
    copy->transform_.SetLocalScale(original.transform_.localScale());
    map.pairs_.emplace_back(&original, copy);
    copy->components_.reserve(original.components_.size());
    copy->children_.reserve(original.children_.size());
    for (const auto& c : original.components_) {
        if (c->copier_ == nullptr) {
            log_.LogError("Instantiate: a component of '" + original.name_ + "' (" + c->typeName_ +
                          ") cannot be copied; the copy goes without it");
            continue;
        }
        std::unique_ptr<Component> made(c->copier_(*c));
        // Passed on so that the copy can itself be copied.
        made->copier_ = c->copier_;
        made->typeName_ = c->typeName_;
        made->object_ = copy;
        copy->components_.push_back(std::move(made));
    }
    for (const auto& child : original.children_) CopyTree(*child, copy, map);
    return copy;
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent) {
    return Copy(original, parent ? parent->gameObject() : nullptr, nullptr);
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent, Vec3 worldPosition) {
    return Copy(original, parent ? parent->gameObject() : nullptr, &worldPosition);
}

GameObject* Runtime::Copy(const GameObject& original, GameObject* under, const Vec3* worldPosition) {
    struct Count {
        static std::size_t In(const GameObject& o) {
            std::size_t n = 1;
            for (const auto& child : o.children_) n += In(*child);
            return n;
        }
    };
    CopyMap map;
    map.pairs_.reserve(Count::In(original));
    GameObject* copy = CopyTree(original, under, map);
    if (worldPosition != nullptr) {
        // Placed before it joins the scene, so its components first see it where it belongs.
        copy->transform_.SetLocalEulerAngles({0, 0, under ? -under->transform_.rotationZ() : 0.0f});
        copy->transform_.SetPosition(*worldPosition);
    }
    std::sort(map.pairs_.begin(), map.pairs_.end());
    struct Remap {
        static void In(GameObject& o, const CopyMap& map, Runtime& rt) {
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                rt.Guard("OnCopied", [&] { c.OnCopied(map); });
            }
            for (const auto& child : o.children_) In(*child, map, rt);
        }
    };
    // OnCopied waits until the whole tree exists, so the map already holds every object of the
    // copy. It runs for template copies too, before any OnCreate.
    Remap::In(*copy, map, *this);
    if (copy->template_) return copy;
    // A root made by a running builder waits for the rest of the scene; a copy under a parent
    // outside the scene waits for that parent. Anything else goes live here.
    if (under == nullptr && buildDepth_ > 0) {
        building_.push_back(copy->Ref());
    } else if (under == nullptr || under->inScene_) {
        CreatePass(*copy);
        JoinScene(*copy);
    }
    return copy;
}

void Runtime::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyPending_ || object->destroying_) return;
    object->destroyPending_ = true;
    // Queued as a reference, since DestroyImmediate may remove the object before the queue is
    // worked off.
    pendingDestroys_.push_back(object->Ref());
}

void Runtime::DestroyImmediate(GameObject* object) {
    if (object == nullptr || object->destroying_) return;
    // Set before the refresh, because it makes ShouldBeActive false: the whole subtree gets its
    // OnDisable calls before the first OnDestroy.
    object->destroying_ = true;
    RefreshHierarchy(*object);
    struct Release {
        static void In(GameObject& o, Runtime& rt) {
            o.destroying_ = true;
            for (std::size_t i = 0; i < o.components_.size(); ++i) rt.ReleaseComponent(*o.components_[i]);
            for (std::size_t i = 0; i < o.children_.size(); ++i) In(*o.children_[i], rt);
        }
    };
    Release::In(*object, *this);
    auto& siblings = SiblingsOf(*object);
    // Looked up after the callbacks, which may have changed the sibling list and made an earlier
    // iterator stale.
    const auto it = SiblingSlot(*object);
    if (it == siblings.end()) return;
    std::unique_ptr<GameObject> doomed = std::move(*it);
    siblings.erase(it);
    Recycle(std::move(doomed));
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    while (object->parent_ != nullptr) object = object->parent_;
    object->persistent_ = true;
}

}  // namespace tabby
