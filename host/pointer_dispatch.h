#pragma once
// Turns queued pointer samples into pointer-enter events on colliders and into UI presses,
// clicks and drags. Lives in host/ so every platform gets the same behaviour: a platform
// only queues samples (Input::QueuePointer).

#include <vector>

#include "host/game_object.h"
#include "host/math.h"
#include "host/pointer_sweep.h"
#include "host/ui_events.h"

namespace tabby {

class Runtime;
struct PointerSample;

class PointerDispatch {
public:
    explicit PointerDispatch(Runtime& runtime);
    void DispatchQueued();

private:
    void Dispatch(const PointerSample& sample);
    void EnterAt(Vec2 world);
    void Sweep(Vec2 from, Vec2 to, Vec2 fromScreen, Vec2 toScreen);
    void SendEnter(GameObject& object);
    void UiPress(Vec2 canvas);
    void UiMove(Vec2 canvas);
    void UiRelease(Vec2 canvas);
    enum class DragPhase { Begin, Move, End };
    void SendDrag(DragPhase phase, Vec2 canvas);

    Runtime& runtime_;
    Vec2 lastWorld_;
    Vec2 lastScreen_;
    std::vector<Rect> boxes_;
    std::vector<ObjectRef> boxOwners_;
    std::vector<SweepHit> hits_;
    std::vector<UiHit> uiHits_;

    ObjectRef pressButton_;  // button under the press, clicked on release over it
    ObjectRef dragTarget_;   // nearest object with drag handlers above the pressed graphic
    bool dragging_ = false;
    bool clickAllowed_ = false;
    Vec2 pressCanvas_;
    Vec2 lastCanvas_;
};

}  // namespace tabby
