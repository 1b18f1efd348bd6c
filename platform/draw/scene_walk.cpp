/*
 * Decides what is drawn in a frame and in which order, and passes it to a DrawTarget. Walk has
 * CollectWorld flatten the active scene into world_, sorts that list and draws it, then sorts the
 * enabled canvases into canvases_ and lets WalkCanvas draw each tree directly, working out frames
 * on the way down. Both lists are refilled before use and keep only their capacity between frames.
 */
#include "platform/draw/scene_walk.h"

#include <algorithm>

#include "host/game_object.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"
#include "host/ui_graphics.h"

namespace tabby {

SceneWalk::SceneWalk() {
    world_.reserve(1024);
    canvases_.reserve(16);
}

void SceneWalk::Walk(const Runtime& runtime, DrawTarget& target) {
    // Without a main camera the world is left out, but the canvases are still drawn.
    if (runtime.mainCamera() != nullptr) {
        world_.clear();
        for (const auto& root : runtime.roots()) CollectWorld(*root);
        // std::sort may reorder equal items, so the sequence settles ties and keeps overlapping
        // sprites from swapping between frames.
        std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        for (const WorldItem& item : world_) {
            // The casts rely on this flag, which CollectWorld sets from the type it found.
            if (item.text) {
                target.DrawWorldText(static_cast<const WorldText&>(*item.part));
            } else {
                target.DrawSprite(static_cast<const SpriteRenderer&>(*item.part));
            }
        }
    }

    // Inserted in place: std::stable_sort would take a buffer from the heap every frame.
    canvases_.clear();
    const ActiveList& list = runtime.canvases();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* c = static_cast<const Canvas*>(list[i]);
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        // Finds the first canvas with a larger order, so equals keep their list order: with 0, 5
        // and 10 present, another 5 goes between 5 and 10.
        const auto at = std::upper_bound(canvases_.begin(), canvases_.end(), c->sortingOrder,
                                         [](int order, const Canvas* other) { return order < other->sortingOrder; });
        canvases_.insert(at, c);
    }
    const UiFrame root = CanvasRootFrame(runtime.canvasSize());
    for (const Canvas* c : canvases_) WalkCanvas(*c->gameObject(), root, root, true, target);
}

void SceneWalk::CollectWorld(const GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& part : object.components()) {
        if (!part->isActiveAndEnabled()) continue;
        // The size of the list before the insertion serves as the scene order, which puts a
        // parent's parts ahead of its children's.
        const int sequence = static_cast<int>(world_.size());
        if (const auto* s = dynamic_cast<const SpriteRenderer*>(part.get())) {
            // A sprite renderer with no sprite set never enters the list.
            if (!s->sprite.empty()) world_.push_back({s->sortingOrder, sequence, s, false});
        } else if (const auto* t = dynamic_cast<const WorldText*>(part.get())) {
            world_.push_back({t->sortingOrder, sequence, t, true});
        }
    }
    const Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) CollectWorld(*t->GetChild(i)->gameObject());
}

void SceneWalk::WalkCanvas(const GameObject& object, const UiFrame& parent, const UiFrame& root, bool isRoot,
                           DrawTarget& target) {
    if (!object.activeInHierarchy()) return;
    // The canvas that starts the walk is exempt, since it would find itself here and draw nothing.
    if (!isRoot) {
        // A canvas inside another is drawn in its own turn, by its own sorting order.
        const auto* nested = object.GetComponent<Canvas>();
        // If the nested canvas component is switched off, its elements are drawn as part of the
        // outer canvas instead.
        if (nested != nullptr && nested->isActiveAndEnabled()) return;
    }
    const UiFrame frame = ChildUiFrame(parent, object, root);
    for (const auto& part : object.components()) {
        if (!part->isActiveAndEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(part.get())) {
            target.DrawImage(*image, frame);
        } else if (const auto* text = dynamic_cast<const Text*>(part.get())) {
            target.DrawText(*text, frame);
        }
    }
    const Transform* t = object.transform();
    // Children are placed within this object's frame and drawn after its own parts, so they cover
    // them.
    for (int i = 0; i < t->childCount(); ++i) WalkCanvas(*t->GetChild(i)->gameObject(), frame, root, false, target);
}

}  // namespace tabby
