#pragma once
// The base of everything attached to a scene object: game behaviours and the runtime's own
// parts (sprite renderer, collider, animator, UI widgets...).
//
// Lifecycle, called by the runtime on the main thread:
//   OnCreate       once, when the component joins the scene. For a scene that is loaded or
//                  an object that is copied, every component of it is created before any of
//                  them is enabled or started. Components inside a template get no calls.
//   OnEnable       each time the component becomes enabled while its object is active in
//                  the hierarchy (and the first time, right after OnCreate when it is).
//   OnFirstActive  once, before the first OnUpdate: at the start of the next update step
//                  after the component was first enabled.
//   OnUpdate       every frame while enabled and active in the hierarchy, for a component
//                  that asks for it by deriving from UpdatingComponent (below); the others
//                  are never on the frame list.
//   OnDisable      each time it stops being enabled-and-active (and before OnDestroy).
//   OnDestroy      once, when its object is destroyed.
//   OnPointerEnter when a pressed pointer enters a collider on the same object.
// Deactivating or destroying the object stops the component's timed routines; disabling
// the component alone does not. Delayed calls survive deactivation and end with the object.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/routine.h"

namespace tabby {

class GameObject;
class Transform;
class Runtime;
class CopyMap;

class Component {
public:
    Component() = default;
    // Copies what a scene author sets (the enabled flag); the runtime state starts afresh.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return object_; }
    Transform* transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy of a live scene.
    bool isActiveAndEnabled() const { return live_; }

    // Starts a routine owned by this component; it runs at once up to its first wait.
    // Starting one while the object is inactive logs an error and does nothing (returns 0).
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Runs `call` after `seconds` of game time, identified by `name` for CancelInvoke and
    // IsInvoking. Several calls of the same name may be pending; each runs.
    void Invoke(std::string_view name, float seconds, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstActive() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPointerEnter() {}
    // Called on every component of a fresh copy once the whole copy exists: references to
    // objects inside the original should be turned into references into the copy.
    virtual void OnCopied(const CopyMap& map) { (void)map; }

private:
    friend class Runtime;
    friend class GameObject;
    friend class ActiveList;
    friend class Scheduler;
    friend class PointerDispatch;
    friend class UpdatingComponent;

    GameObject* object_ = nullptr;
    Component* (*copier_)(const Component&) = nullptr;
    const char* typeName_ = "";
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    bool everyFrame_ = false;  // set only by UpdatingComponent
    bool startPending_ = false;
    int slots_[2] = {-1, -1};  // positions in the frame list and in a runtime part list
    int routines_ = 0;         // routines and delayed calls pending, to skip needless scans
    int invokes_ = 0;
};

// A component with a frame callback. Deriving from this is how a component asks for OnUpdate;
// there is no base version to call or forget.
class UpdatingComponent : public Component {
protected:
    UpdatingComponent() { everyFrame_ = true; }
    UpdatingComponent(const UpdatingComponent& other) : Component(other) { everyFrame_ = true; }

    virtual void OnUpdate() = 0;

private:
    friend class Runtime;
};

}  // namespace tabby
