#pragma once
// The path rules on their own: what a touch on a cell does to the cat's path, decided from
// the cells of the path and the cell touched alone. Manager applies the outcome to the scene
// (connectors, sounds, the cat); here it can be tested without one.

#include <optional>
#include <span>

#include "common/board_grid.h"

namespace tabby {

enum class PathStep {
    Ignore,    // not a neighbour of the head (the head itself, a jump, a diagonal, off the level)
    Extend,    // a free neighbour of the head joins the path
    StepBack,  // the cell just before the head: the head goes
    CutBack,   // an earlier path cell next to the head: everything after it goes
};

struct PathTouch {
    PathStep step = PathStep::Ignore;
    int direction = Direction::kNone;  // the touched cell as seen from the head
    int index = -1;                    // CutBack: the path index that becomes the head
};

// `path`: the cells of the path in order, element 0 the start, the last the head; each
// cell once. `touched`: the cell of the live level that was touched, or nothing when the
// touch was on anything else.
PathTouch ClassifyTouch(std::span<const GridPosition> path, std::optional<GridPosition> touched);

}  // namespace tabby
