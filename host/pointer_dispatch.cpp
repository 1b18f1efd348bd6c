/*
 * Carries each queued pointer sample to two receivers: the colliders in the world and the UI on
 * the canvas. A down enters the colliders under it and notes the button and drag target beneath;
 * moves and the up then sweep the stretch since the last sample and feed the drag, and the up may
 * end in a click. The last positions link one sample to the next, so samples must be handled in
 * order. Objects are kept as ObjectRefs while handlers run, since a handler may destroy them.
 */
#include "host/pointer_dispatch.h"

#include "host/box_collider.h"
#include "host/button.h"
#include "host/runtime.h"

namespace tabby {
namespace {

// The nearest object from `object` upward that carries a live component of type T.
template <class T>
GameObject* NearestWith(GameObject* object) {
    for (; object != nullptr; object = object->transform()->parent() ? object->transform()->parent()->gameObject() : nullptr) {
        for (const auto& c : object->components()) {
            if (c->isActiveAndEnabled() && dynamic_cast<T*>(c.get()) != nullptr) return object;
        }
    }
    return nullptr;
}

}  // namespace

PointerDispatch::PointerDispatch(Runtime& runtime) : runtime_(runtime) {
    boxes_.reserve(256);
    boxOwners_.reserve(256);
    hits_.reserve(256);
    uiHits_.reserve(64);
}

void PointerDispatch::DispatchQueued() {
    Input& input = runtime_.input_;
    // Swapped out first, so a sample queued by a handler waits for the next dispatch instead of
    // growing the vector being walked.
    input.dispatching_.swap(input.samples_);
    for (const PointerSample& sample : input.dispatching_) Dispatch(sample);
    input.dispatching_.clear();
}

void PointerDispatch::Dispatch(const PointerSample& sample) {
    Input& input = runtime_.input_;
    const ScreenMapping mapping = runtime_.mapping();
    const Vec2 world = mapping.ScreenToWorld(sample.screen);
    const Vec2 canvas = mapping.ScreenToCanvas(sample.screen);
    input.pointer_ = sample.screen;
    switch (sample.phase) {
        case PointerPhase::Down:
            if (input.pressed_) break;  // a second down without an up changes nothing
            input.pressed_ = true;
            lastWorld_ = world;
            lastScreen_ = sample.screen;
            EnterAt(world);
            UiPress(canvas);
            break;
        case PointerPhase::Move:
        case PointerPhase::Up:
            // Without a press, a move only updates the pointer position. An up first does all a
            // move does, so the last stretch still enters colliders and can start a drag.
            if (!input.pressed_) break;
            Sweep(lastWorld_, world, lastScreen_, sample.screen);
            lastWorld_ = world;
            lastScreen_ = sample.screen;
            UiMove(canvas);
            if (sample.phase == PointerPhase::Move) break;
            // Cleared before the release handlers run, so pointerPressed() is already false for
            // them.
            input.pressed_ = false;
            UiRelease(canvas);
            break;
    }
}

void PointerDispatch::EnterAt(Vec2 world) {
    const ActiveList& colliders = runtime_.colliders_;
    boxOwners_.clear();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const auto* collider = static_cast<const BoxCollider*>(colliders[i]);
        if (collider != nullptr && collider->worldBounds().Contains(world)) boxOwners_.push_back(collider->gameObject()->Ref());
    }
    for (const ObjectRef& owner : boxOwners_) {
        if (GameObject* object = owner.get()) SendEnter(*object);
    }
}

void PointerDispatch::Sweep(Vec2 from, Vec2 to, Vec2 fromScreen, Vec2 toScreen) {
    if (from == to) return;
    Input& input = runtime_.input_;
    const ActiveList& colliders = runtime_.colliders_;
    boxes_.clear();
    boxOwners_.clear();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const auto* collider = static_cast<const BoxCollider*>(colliders[i]);
        if (collider == nullptr) continue;
        // Both vectors grow together, so a hit's index finds the owner of its box.
        boxes_.push_back(collider->worldBounds());
        boxOwners_.push_back(collider->gameObject()->Ref());
    }
    hits_.clear();
    SweepBoxes(from, to, boxes_.data(), boxes_.size(), hits_);
    for (const SweepHit& hit : hits_) {
        // An earlier handler may have destroyed or disabled a collider further along.
        GameObject* object = boxOwners_[hit.index].get();
        if (object == nullptr || !object->activeInHierarchy()) continue;
        // The pointer is where it entered this box, for whatever the handler asks of it (the
        // UI under the pointer): a fast slide may end over a button past the cells it crossed.
        input.pointer_ = fromScreen + (toScreen - fromScreen) * hit.t;
        SendEnter(*object);
    }
    // Back to the sample's own position for the UI steps that follow. During the loop, a slide
    // from x 100 to 300 with a hit at t 0.25 showed 150.
    input.pointer_ = toScreen;
}

void PointerDispatch::SendEnter(GameObject& object) {
    const ObjectRef self = object.Ref();
    // The size is read on each round, as a handler may add components; once the object is gone,
    // its vector must not be touched.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (!c.isActiveAndEnabled()) continue;
        runtime_.Guard("OnPointerEnter", [&] { c.OnPointerEnter(); });
        if (!self) return;
    }
}

void PointerDispatch::UiPress(Vec2 canvas) {
    runtime_.RaycastUi(canvas, uiHits_);
    GameObject* top = uiHits_.empty() ? nullptr : uiHits_.front().object;
    GameObject* button = NearestWith<Button>(top);
    GameObject* drag = NearestWith<UiDragHandler>(top);
    pressButton_ = button ? button->Ref() : ObjectRef();
    dragTarget_ = drag ? drag->Ref() : ObjectRef();
    dragging_ = false;
    clickAllowed_ = true;
    pressCanvas_ = lastCanvas_ = canvas;
}

// Crossing the threshold begins the drag and rules out the click; the Move follows in the same
// call. With a threshold of 10, a press at x 0 and samples at 6 and 12, the second sample sends
// Begin and Move, both with a delta of 6.
void PointerDispatch::UiMove(Vec2 canvas) {
    if (dragTarget_ && !dragging_ && (canvas - pressCanvas_).Length() >= runtime_.dragThreshold) {
        dragging_ = true;
        clickAllowed_ = false;
        SendDrag(DragPhase::Begin, canvas);
    }
    if (dragging_ && !(canvas == lastCanvas_)) SendDrag(DragPhase::Move, canvas);
    lastCanvas_ = canvas;
}

void PointerDispatch::UiRelease(Vec2 canvas) {
    // UiMove has just run with the same position, so the End event has a zero delta.
    if (dragging_) SendDrag(DragPhase::End, canvas);
    dragging_ = false;
    if (clickAllowed_ && pressButton_) {
        // The UI is searched again because it may have changed since the press; the click needs
        // the release to land on the button that was pressed.
        runtime_.RaycastUi(canvas, uiHits_);
        GameObject* top = uiHits_.empty() ? nullptr : uiHits_.front().object;
        GameObject* over = NearestWith<Button>(top);
        if (over != nullptr && over == pressButton_.get()) over->GetComponent<Button>()->Click();
    }
    pressButton_ = ObjectRef();
    dragTarget_ = ObjectRef();
}

void PointerDispatch::SendDrag(DragPhase phase, Vec2 canvas) {
    GameObject* target = dragTarget_.get();
    if (target == nullptr) return;
    PointerEventData event;
    event.position = canvas;
    event.delta = canvas - lastCanvas_;
    event.pressPosition = pressCanvas_;
    event.realtime = runtime_.time().unscaledTime();
    const ObjectRef self = target->Ref();
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component& c = *target->components()[i];
        auto* handler = dynamic_cast<UiDragHandler*>(&c);
        if (handler == nullptr || !c.isActiveAndEnabled()) continue;
        runtime_.Guard("drag event", [&] {
            if (phase == DragPhase::Begin) handler->OnBeginDrag(event);
            if (phase == DragPhase::Move) handler->OnDrag(event);
            if (phase == DragPhase::End) handler->OnEndDrag(event);
        });
        if (!self) return;
    }
}

}  // namespace tabby
