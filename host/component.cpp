/*
 * Forwards a component's calls to its object's runtime, whose scheduler runs the routines and
 * delayed calls. The counters routines_ and invokes_ let stops and queries skip the scheduler when
 * nothing is pending.
 */
#include "host/component.h"

#include "host/game_object.h"
#include "host/runtime.h"

namespace tabby {

Transform* Component::transform() const { return object_->transform(); }

Runtime& Component::runtime() const { return object_->runtime(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before the component is attached there is no runtime to reach, so only the flag changes.
    if (object_ != nullptr) runtime().RefreshComponent(*this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    Runtime& rt = runtime();
    // Tests the object, not enabled_, so a disabled component on an active object can still start
    // routines.
    if (!object_->activeInHierarchy()) {
        rt.log().LogError("StartCoroutine on inactive object '" + object_->name() + "': nothing started");
        return 0;
    }
    return rt.scheduler_.Start(*this, std::move(routine), rt.time(), rt.log());
}

void Component::StopCoroutine(RoutineId id) { runtime().scheduler_.Stop(id); }

void Component::StopAllCoroutines() {
    if (routines_ > 0) runtime().scheduler_.StopAll(*this);
}

void Component::Invoke(std::string_view name, float seconds, std::function<void()> call) {
    // No active check here, unlike StartCoroutine.
    Runtime& rt = runtime();
    rt.scheduler_.Invoke(*this, name, seconds, std::move(call), rt.time());
}

void Component::CancelInvoke(std::string_view name) {
    if (invokes_ > 0) runtime().scheduler_.CancelInvoke(*this, name);
}

void Component::CancelInvoke() { CancelInvoke(std::string_view{}); }

bool Component::IsInvoking(std::string_view name) const {
    return invokes_ > 0 && runtime().scheduler_.IsInvoking(*this, name);
}

}  // namespace tabby
