/*
 * Moves content with the pointer and lets it glide after release. OnDrag shifts it and measures
 * the velocity, OnEndDrag keeps or clears that, and OnUpdate spends it once dragging_ is off.
 */
#include "host/scroll_rect.h"

#include <cmath>

#include "host/game_object.h"
#include "host/runtime.h"

namespace tabby {

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    dragging_ = true;
    velocity = {};
    lastDragTime_ = event.realtime;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    if (content == nullptr) return;
    const Vec2 step{horizontal ? event.delta.x : 0, vertical ? event.delta.y : 0};
    const Vec3 at = content->localPosition();
    content->SetLocalPosition({at.x + step.x, at.y + step.y, at.z});
    const double elapsed = event.realtime - lastDragTime_;
    // Events with equal timestamps keep the earlier velocity instead of dividing by zero; 6 units
    // in 0.02 s give 300 per second.
    if (elapsed > 0) velocity = step * static_cast<float>(1.0 / elapsed);
    lastDragTime_ = event.realtime;
}

void ScrollRect::OnEndDrag(const PointerEventData& event) {
    (void)event;
    dragging_ = false;
    if (!inertia) velocity = {};
}

void ScrollRect::OnUpdate() {
    if (dragging_ || content == nullptr || velocity == Vec2{}) return;
    const float dt = runtime().time().unscaledDeltaTime();
    // The power makes the decay independent of frame rate: at 0.135, 300 becomes 40.5 after one
    // second.
    velocity = velocity * std::pow(decelerationRate, dt);
    if (velocity.Length() < 1) {
        velocity = {};
        return;
    }
    const Vec3 at = content->localPosition();
    content->SetLocalPosition({at.x + velocity.x * dt, at.y + velocity.y * dt, at.z});
}

void ScrollRect::OnCopied(const CopyMap& map) { content = map.Remap(content); }

}  // namespace tabby
