// The colours of the cat's body: every free visual is painted for the skin in force.

#include <algorithm>

#include "board/Manager.h"
#include "board/cell_visual.h"
#include "host/authored_lookup.h"
#include "host/sprite_renderer.h"

namespace tabby {

using namespace CellVisual;

namespace {

// Must equal the size of VisualRenderers::renderers: children 0..4 and five hint sprites make 10.
constexpr int kPainted = kStartPiece + 1 + kHintLayerChildren;

// Where the entry of `visual` is, or belongs, in the sorted list.
template <class List>
auto FindRenderers(List& list, const GameObject* visual) {
    // A binary search, valid only while the list stays sorted by visual address. For an unknown
    // visual it gives the insertion point, not a match.
    return std::lower_bound(list.begin(), list.end(), visual,
                            [](const auto& entry, const GameObject* v) { return entry.visual < v; });
}
}  // namespace

// Stores raw pointers in a fixed order, the visual's own pieces first and the hint layer's after
// them; SetColorDuong tells body from hint by that index alone.
void Manager::RememberRenderers(GameObject* visual) {
    VisualRenderers entry;
    entry.visual = visual;
    for (int i = 0; i <= kStartPiece; ++i) {
        entry.renderers[static_cast<size_t>(i)] = &RequiredComponent<SpriteRenderer>(ChildObject(visual, i), "SpriteRenderer");
    }
    GameObject* hintLayer = ChildObject(visual, kHintLayer);
    for (int i = 0; i < kHintLayerChildren; ++i) {
        entry.renderers[static_cast<size_t>(kStartPiece + 1 + i)] =
            &RequiredComponent<SpriteRenderer>(ChildObject(hintLayer, i), "SpriteRenderer");
    }
    renderers_.insert(FindRenderers(renderers_, visual), entry);
}

// Visuals already taken from the pool keep their colours, so painting has to come before they are
// handed out. An unknown skin changes nothing.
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
        // Dereferenced unchecked: each visual in the pool must have gone through RememberRenderers
        // first.
        const VisualRenderers& entry = *FindRenderers(renderers_, visual);
        for (int i = 0; i < kPainted; ++i) entry.renderers[static_cast<size_t>(i)]->color = i <= kStartPiece ? body : hintColor;
    }
}

}  // namespace tabby
