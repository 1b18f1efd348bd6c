#pragma once
// On the board: where the cat's body turns, two feet poke out on the outer side of the bend.
// Each frame this looks at the path and shows, on every cell of the live level, the paws of
// that cell's bend or none (straight runs, both ends and cells off the path). The paws wear
// the body's colour.

#include <array>

#include "common/board_grid.h"
#include "host/component.h"

namespace tabby {

class GameObject;

// The paws-group child of the bend between two neighbours (direction codes), or -1 when the
// two do not make a right angle.
int BendBetween(int back, int ahead);

class BodyPaws : public UpdatingComponent {
protected:
    void OnUpdate() override;

private:
    std::array<int, kBoardCells> bends_{};  // by cell child index, one frame's scratch
};

}  // namespace tabby
