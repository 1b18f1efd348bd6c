#include "scene/board/cell_visual.h"

#include <string>

#include "board/BtnGrid.h"
#include "board/cell_visual.h"
#include "host/box_collider.h"
#include "scene/board/cat_head.h"
#include "host/runtime.h"
#include "host/sprite_renderer.h"

namespace tabby {

namespace {

// Draw order on the board, lowest first.
enum Layer { kTile = 0, kHintMarks = 1, kPawsUnderBody = 1, kConnectors = 2, kStartPiece = 3, kCatParts = 4 };

constexpr const char* kDirectionNames[CellVisual::kDirections] = {"left", "right", "up", "down"};
constexpr const char* kBendNames[CellVisual::kBends] = {"left_up", "right_up", "left_down", "right_down"};
constexpr Vec2 kTailSize{1.3f, 1.3f};  // the curl reaches a little past the start cell
constexpr Vec2 kPawsSize{0.66f, 0.66f};  // the feet's own box, off the cell's centre

GameObject* AddSprite(Runtime& runtime, Transform* parent, const std::string& sprite, Vec2 size, int layer,
                      bool active) {
    GameObject* object = runtime.CreateObject(sprite, parent);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->size = size;
    renderer->sortingOrder = layer;
    object->SetActive(active);
    return object;
}

GameObject* AddGroup(Runtime& runtime, Transform* parent, const char* name) {
    GameObject* group = runtime.CreateObject(name, parent);
    group->SetActive(false);
    return group;
}

void AddConnectors(Runtime& runtime, Transform* visual) {
    // Each connector reaches from the cell's centre to the neighbour's, as a body segment.
    const Vec2 across{1.6f, 0.6f};
    const Vec2 along{0.6f, 1.6f};
    for (int d = 0; d < CellVisual::kConnectors; ++d) {
        AddSprite(runtime, visual, std::string("connector_") + kDirectionNames[d], d < 2 ? across : along,
                  kConnectors, false);
    }
}

void AddStartPiece(Runtime& runtime, Transform* visual) {
    GameObject* start = AddSprite(runtime, visual, "start_piece", {0.68f, 0.68f}, kStartPiece, false);
    AddRefusalShake(start);  // the resting cat says no to a touch out of its reach
    GameObject* resting = AddGroup(runtime, start->transform(), "RestingCat");
    for (int skin = 0; skin < CellVisual::kSkins; ++skin) {
        AddSprite(runtime, resting->transform(), "resting_cat_" + std::to_string(skin), {1, 1}, kCatParts, false);
    }
    GameObject* tail = AddGroup(runtime, start->transform(), "Tail");
    for (int d = 0; d < CellVisual::kDirections; ++d) {
        GameObject* direction = AddGroup(runtime, tail->transform(), kDirectionNames[d]);
        for (int skin = 0; skin < CellVisual::kSkins; ++skin) {
            AddSprite(runtime, direction->transform(), "tail_" + std::to_string(skin) + "_" + kDirectionNames[d],
                      kTailSize, kCatParts, false);
        }
    }
}

void AddHintLayer(Runtime& runtime, Transform* visual) {
    GameObject* layer = runtime.CreateObject("HintLayer", visual);
    for (int d = 0; d < CellVisual::kDirections; ++d) {
        AddSprite(runtime, layer->transform(), std::string("hint_connector_") + kDirectionNames[d], {1, 1}, kHintMarks,
                  false);
    }
    AddSprite(runtime, layer->transform(), "hint_dot", {0.28f, 0.28f}, kHintMarks, false);
}

// Feet poking out where the body turns; the board shows the one of the bend (BodyPaws).
void AddPaws(Runtime& runtime, Transform* visual) {
    GameObject* paws = runtime.CreateObject("Paws", visual);
    for (const char* bend : kBendNames) {
        AddSprite(runtime, paws->transform(), std::string("paws_") + bend, kPawsSize, kPawsUnderBody, false);
    }
}

}  // namespace

GameObject* BuildCellVisualTemplate(Runtime& runtime) {
    GameObject* visual = runtime.CreateTemplate("CellVisual");
    auto* tile = visual->AddComponent<SpriteRenderer>();
    tile->sprite = "cell";
    tile->sortingOrder = kTile;
    visual->AddComponent<BoxCollider>();  // one cell: a slide enters every cell it crosses
    visual->AddComponent<BtnGrid>();
    Transform* t = visual->transform();
    AddConnectors(runtime, t);
    AddStartPiece(runtime, t);
    AddHintLayer(runtime, t);
    AddPaws(runtime, t);
    return visual;
}

void FillVisualPool(Runtime& runtime, const GameObject& visualTemplate, Transform* pool, int count) {
    for (int i = 0; i < count; ++i) {
        runtime.Instantiate(visualTemplate, pool)->SetName("CellVisual " + std::to_string(i));
    }
}

}  // namespace tabby
