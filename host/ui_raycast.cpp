// Runtime::RaycastUi: every raycast-target graphic under a canvas point, topmost first.

#include <algorithm>

#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"

namespace tabby {
namespace {

// Appends hits in drawing order: parents before children, earlier siblings first.
void Collect(const GameObject& object, const UiFrame& parent, const UiFrame& root, Vec2 point,
             std::vector<UiHit>& hits) {
    if (!object.activeInHierarchy()) return;
    const UiFrame frame = ChildUiFrame(parent, object, root);
    for (const auto& c : object.components()) {
        const auto* graphic = dynamic_cast<const UiGraphic*>(c.get());
        if (graphic == nullptr || !graphic->isActiveAndEnabled() || !graphic->raycastTarget) continue;
        if (frame.canvasRect().Contains(point)) {
            hits.push_back({const_cast<GameObject*>(&object), object.tag()});
            break;
        }
    }
    for (int i = 0; i < object.transform()->childCount(); ++i) {
        Collect(*object.transform()->GetChild(i)->gameObject(), frame, root, point, hits);
    }
}

}  // namespace

void Runtime::RaycastUi(Vec2 canvasPoint, std::vector<UiHit>& hits) const {
    hits.clear();
    canvasOrder_.clear();
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        if (canvases_[i] != nullptr) canvasOrder_.push_back(canvases_[i]);
    }
    // Lower sorting orders draw first; equal ones keep the order they were enabled in.
    std::stable_sort(canvasOrder_.begin(), canvasOrder_.end(), [](const Component* a, const Component* b) {
        return static_cast<const Canvas*>(a)->sortingOrder < static_cast<const Canvas*>(b)->sortingOrder;
    });
    const UiFrame root = CanvasRootFrame(canvasSize());
    for (const Component* canvas : canvasOrder_) Collect(*canvas->gameObject(), root, root, canvasPoint, hits);
    std::reverse(hits.begin(), hits.end());
}

void Runtime::RaycastUiAtPointer(std::vector<UiHit>& hits) const {
    RaycastUi(mapping().ScreenToCanvas(input_.pointerPosition()), hits);
}

}  // namespace tabby
