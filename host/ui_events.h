#pragma once
// Pointer events of the user interface: hits of the UI ray cast, and the drag events that
// scroll views receive.

#include <string_view>

#include "host/math.h"

namespace tabby {

class GameObject;

// One hit of the UI ray cast: the object of a graphic under the pointer, and its tag.
struct UiHit {
    GameObject* object = nullptr;
    std::string_view tag;
};

struct PointerEventData {
    Vec2 position;       // canvas units
    Vec2 delta;          // canvas units since the previous drag event
    Vec2 pressPosition;  // where the pointer went down
    double realtime = 0; // real clock (Time::unscaledTime) when the event happened
};

// Mix into a component to receive drags that start on its object or below it. The nearest
// object (from the pressed graphic upward) that has a drag handler gets the drag; every drag
// handler on that object receives it, in component order. A drag starts once the pointer has
// moved the drag threshold away from where it was pressed; a started drag cancels the click.
class UiDragHandler {
public:
    virtual ~UiDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) { (void)event; }
    virtual void OnDrag(const PointerEventData& event) { (void)event; }
    virtual void OnEndDrag(const PointerEventData& event) { (void)event; }
};

}  // namespace tabby
