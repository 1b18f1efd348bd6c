#pragma once
// Placement of user-interface elements on the canvas (screen_mapping.h: 1920 units high,
// origin bottom left, y up).
//
// A Canvas component marks the root of a UI tree; its rectangle is the whole canvas. Every
// element below it carries a UiRect: anchorMin / anchorMax pick a box inside the parent's
// rectangle (fractions 0..1); when they are equal that box is a point and sizeDelta is the
// size, otherwise sizeDelta is added to the box's size. The element's pivot sits at the
// anchor box's pivot point moved by the transform's local x and y (canvas units), and the
// transform's local scale scales the element about its pivot (and everything below it).
// Objects without a UiRect inside a canvas take their parent's rectangle.

#include "host/component.h"
#include "host/math.h"

namespace tabby {

class Canvas : public Component {
public:
    int sortingOrder = 0;  // higher draws (and is hit) on top

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    // A fixed-size element at an anchor point.
    void SetFixed(Vec2 anchor, Vec2 size) {
        anchorMin = anchorMax = anchor;
        sizeDelta = size;
    }
    // An element that stretches over the parent's rectangle, inset by `inset` on each side.
    void SetStretch(float inset = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {-2 * inset, -2 * inset};
    }

    // The element's rectangle on the canvas (for hit tests and drawing).
    Rect canvasRect() const;
};

// How a UI subtree maps onto the canvas: canvas = offset + scale * local, and the element's
// rectangle in its own local units. Used by the ray cast and by renderers.
struct UiFrame {
    Vec2 scale{1, 1};
    Vec2 offset;
    Rect local;
    Rect canvasRect() const { return {offset + local.min * scale, local.size * scale}; }
};

// The frame of `object` given the frame of its parent. A Canvas object takes `canvasRoot`.
UiFrame ChildUiFrame(const UiFrame& parent, const class GameObject& object, const UiFrame& canvasRoot);
// The root frame of every canvas for a canvas of the given size.
UiFrame CanvasRootFrame(Vec2 canvasSize);

}  // namespace tabby
