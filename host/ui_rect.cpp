/*
 * Turns anchors, pivots and scales into rectangles on the canvas. A frame holds the scale and
 * offset that take local units to the canvas, and a child's frame is derived from its parent's
 * unless the child is itself a Canvas. The ray cast hands frames down as it descends, while
 * canvasRect() climbs the parents again on every call.
 */
#include "host/ui_rect.h"

#include "host/game_object.h"
#include "host/runtime.h"

namespace tabby {

void Canvas::OnEnable() { runtime().canvases_.Add(this); }
void Canvas::OnDisable() { runtime().canvases_.Remove(this); }

UiFrame CanvasRootFrame(Vec2 canvasSize) {
    UiFrame frame;
    frame.local = {{0, 0}, canvasSize};
    return frame;
}

UiFrame ChildUiFrame(const UiFrame& parent, const GameObject& object, const UiFrame& canvasRoot) {
    if (object.GetComponent<Canvas>() != nullptr) return canvasRoot;
    const UiRect* rect = object.GetComponent<UiRect>();
    if (rect == nullptr) return parent;
    const Rect& area = parent.local;
    const Vec2 boxMin = area.min + area.size * rect->anchorMin;
    const Vec2 boxSize = area.size * (rect->anchorMax - rect->anchorMin);
    const Vec2 size = boxSize + rect->sizeDelta;
    const Vec3 local = object.transform()->localPosition();
    const Vec2 pivotPoint = boxMin + boxSize * rect->pivot + Vec2{local.x, local.y};
    const Vec3 s3 = object.transform()->localScale();
    const Vec2 s{s3.x, s3.y};
    // The element scales about its pivot: canvas = parent(pivot + s * (q - pivot)).
    UiFrame frame;
    frame.scale = parent.scale * s;
    // Keeps the pivot in place: with the pivot at x = 100, s = 2 and an unscaled parent at offset
    // 0, the offset is 100 * (1 - 2) = -100, so 100 maps to -100 + 2 * 100 = 100 and 110 maps to
    // 120.
    frame.offset = parent.offset + parent.scale * (pivotPoint * (Vec2{1, 1} - s));
    frame.local = {pivotPoint - size * rect->pivot, size};
    return frame;
}

namespace {
UiFrame FrameOf(const GameObject& object, const UiFrame& root) {
    const Transform* up = object.transform()->parent();
    // A Canvas ends the climb, since nothing above it affects its frame.
    if (up == nullptr || object.GetComponent<Canvas>() != nullptr) return ChildUiFrame(root, object, root);
    return ChildUiFrame(FrameOf(*up->gameObject(), root), object, root);
}
}  // namespace

Rect UiRect::canvasRect() const {
    const UiFrame root = CanvasRootFrame(runtime().canvasSize());
    return FrameOf(*gameObject(), root).canvasRect();
}

}  // namespace tabby
