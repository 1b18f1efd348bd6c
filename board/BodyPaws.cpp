/*
 * Works out the bend at each inner cell of the path, stores it under the cell's child index, then
 * goes over the level's cells to show the matching paws and hide the rest. The path is read afresh
 * on each update, so a shortened path needs no clean-up of its own.
 */
#include "board/BodyPaws.h"

#include "board/Manager.h"
#include "board/cell_visual.h"
#include "host/game_object.h"
#include "host/sprite_renderer.h"

namespace tabby {

using namespace CellVisual;

namespace {

// A visual sits at the centre of its cell, so the grid place comes from the parent cell's local
// position.
GridPosition GridOf(const GameObject* visual) {
    const Vec3 p = visual->transform()->parent()->localPosition();
    return LocalToGrid(p.x, p.y);
}

bool IsHorizontal(int direction) { return direction == Direction::kLeft || direction == Direction::kRight; }
bool IsVertical(int direction) { return direction == Direction::kUp || direction == Direction::kDown; }

// A bend of -1 matches no child and so hides all the paws. Active state and colour are written
// only when they differ.
void ShowBend(GameObject* visual, int bend) {
    Transform* v = visual->transform();
    if (v->childCount() <= kPaws) return;
    Transform* paws = v->GetChild(kPaws);
    const SpriteRenderer* body = v->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>();
    for (int i = 0; i < paws->childCount(); ++i) {
        GameObject* paw = paws->GetChild(i)->gameObject();
        const bool shown = i == bend;
        if (paw->activeSelf() != shown) paw->SetActive(shown);
        SpriteRenderer* look = shown ? paw->GetComponent<SpriteRenderer>() : nullptr;
        if (look != nullptr && body != nullptr && look->color != body->color) look->color = body->color;
    }
}

}  // namespace

// Both tests are needed: a direction that is neither horizontal nor vertical passes one but fails
// the other. The order of the two does not matter, and right with down gives 1 + 2 = 3, left with
// up 0.
int BendBetween(int back, int ahead) {
    // one of each, or no bend (a straight run, or a step that is not to a neighbour)
    if (IsHorizontal(back) == IsHorizontal(ahead) || IsVertical(back) == IsVertical(ahead)) return -1;
    const int horizontal = IsHorizontal(back) ? back : ahead;
    const int vertical = IsVertical(back) ? back : ahead;
    return (horizontal == Direction::kRight ? 1 : 0) + (vertical == Direction::kDown ? 2 : 0);
}

void BodyPaws::OnUpdate() {
    const Manager* board = gameObject()->GetComponent<Manager>();
    if (board == nullptr) return;
    bends_.fill(-1);
    const auto& path = board->BtnGrid;
    // Both ends are skipped as they lack a neighbour on one side. Writing k + 1 keeps an empty
    // path from wrapping round below zero.
    for (std::size_t k = 1; k + 1 < path.size(); ++k) {
        const GridPosition at = GridOf(path[k]);
        const int bend = BendBetween(NeighbourDirection(at, GridOf(path[k - 1])), NeighbourDirection(at, GridOf(path[k + 1])));
        const int index = path[k]->transform()->parent()->GetSiblingIndex();
        if (index >= 0 && index < kBoardCells) bends_[static_cast<std::size_t>(index)] = bend;
    }
    const auto& cells = board->TransBtnArray;
    // Manager fills TransBtnArray in child order, so index i here is the sibling index used above.
    for (std::size_t i = 0; i < cells.size() && i < bends_.size(); ++i) {
        Transform* cell = cells[i]->transform();
        if (cell->childCount() > 0) ShowBend(cell->GetChild(0)->gameObject(), bends_[i]);
    }
}

}  // namespace tabby
