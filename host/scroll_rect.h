#pragma once
// A scroll view: dragging moves `content` (its local x / y) along the allowed axes; after
// the drag, with inertia, the content glides on with the release velocity, slowing by
// decelerationRate per second (real time). Page snapping is left to game components, which
// receive the same drag events on the same object.

#include "host/component.h"
#include "host/math.h"
#include "host/ui_events.h"

namespace tabby {

class Transform;

class ScrollRect : public UpdatingComponent, public UiDragHandler {
public:
    Transform* content = nullptr;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity kept after one second
    Vec2 velocity;                    // canvas units per second

    bool dragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

protected:
    void OnUpdate() override;
    void OnCopied(const CopyMap& map) override;

private:
    bool dragging_ = false;
    double lastDragTime_ = 0;
};

}  // namespace tabby
