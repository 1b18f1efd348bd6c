/*
 * Converts between local positions, grid positions and direction codes. StepToward holds the
 * offset of each direction, and NeighbourDirection is its inverse, found by trying the four steps.
 */
#include "common/board_grid.h"

#include <cmath>

namespace tabby {

GridPosition LocalToGrid(float x, float y) {
    // For y = 2.5 and x = -1 this gives row 2, column 2. The absolute value keeps both results
    // from going negative, so y = 5.5 gives row 1, just as y = 3.5 does.
    return GridPosition{static_cast<int>(std::trunc(std::fabs(4.5f - y))),
                        static_cast<int>(std::trunc(std::fabs(-3.0f - x)))};
}

LocalPoint GridToLocal(GridPosition position) {
    return LocalPoint{static_cast<float>(position.column) - 3.0f, 4.5f - static_cast<float>(position.row)};
}

bool IsOnBoard(GridPosition position) {
    return position.row >= 0 && position.row < kBoardRows && position.column >= 0 &&
           position.column < kBoardColumns;
}

int OppositeDirection(int direction) {
    switch (direction) {
        case Direction::kLeft: return Direction::kRight;
        case Direction::kRight: return Direction::kLeft;
        case Direction::kUp: return Direction::kDown;
        case Direction::kDown: return Direction::kUp;
        default: return Direction::kNone;
    }
}

int NeighbourDirection(GridPosition from, GridPosition to) {
    // The loop relies on the four codes being consecutive. Equal positions match no step and give
    // kNone; board limits are not tested here.
    for (int direction = Direction::kLeft; direction <= Direction::kDown; ++direction) {
        if (StepToward(from, direction) == to) return direction;
    }
    return Direction::kNone;
}

GridPosition StepToward(GridPosition position, int direction) {
    switch (direction) {
        case Direction::kLeft: return {position.row, position.column - 1};
        case Direction::kRight: return {position.row, position.column + 1};
        case Direction::kUp: return {position.row - 1, position.column};
        case Direction::kDown: return {position.row + 1, position.column};
        default: return position;
    }
}

}  // namespace tabby
