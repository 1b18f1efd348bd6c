// The colours of the cat's body: every free visual is painted for the skin in force.

#include "board/Manager.h"
#include "board/cell_visual.h"
#include "board/scene_lookup.h"
#include "host/sprite_renderer.h"

namespace tabby {

using namespace CellVisual;

namespace {

void Paint(const GameObject* object, Color color) {
    RequiredComponent<SpriteRenderer>(object, "SpriteRenderer").color = color;
}
}  // namespace

void Manager::SetColorDuong() {
    Color body;
    float hintOpacity = 0;
    switch (indexTypeCat) {
        case 0: body = {g1, g2, g3, 1}; hintOpacity = a; break;
        case 1: body = {b1, b2, b3, 1}; hintOpacity = a1; break;
        case 2: body = {y1, y2, y3, 1}; hintOpacity = a; break;
        default: return;
    }
    const Color hintColor{body.r, body.g, body.b, hintOpacity};
    for (GameObject* visual : ListBtnGridBegine) {
        for (int i = 0; i <= kStartPiece; ++i) Paint(ChildObject(visual, i), body);
        GameObject* hintLayer = ChildObject(visual, kHintLayer);
        for (int i = 0; i < kHintLayerChildren; ++i) Paint(ChildObject(hintLayer, i), hintColor);
    }
}

}  // namespace tabby
