#pragma once
// The 9 x 7 board: local positions of cells inside a level object, grid positions and
// the direction codes every neighbour rule speaks in.

namespace tabby {

inline constexpr int kBoardRows = 9;
inline constexpr int kBoardColumns = 7;
inline constexpr int kBoardCells = kBoardRows * kBoardColumns;

struct GridPosition {
    int row = 0;     // 0..8, top to bottom
    int column = 0;  // 0..6, left to right
    friend bool operator==(GridPosition, GridPosition) = default;
};

struct LocalPoint {
    float x = 0;
    float y = 0;
};

// Where b lies as seen from a.
namespace Direction {
inline constexpr int kNone = -1;
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
inline constexpr int kUp = 2;
inline constexpr int kDown = 3;
}  // namespace Direction

// row = trunc(|4.5 - y|), column = trunc(|-3 - x|): positions a hair below a lattice value
// fall to the lower index, and positions outside the lattice fold back into it.
GridPosition LocalToGrid(float x, float y);

// The lattice point of a grid position: x = column - 3, y = 4.5 - row.
LocalPoint GridToLocal(GridPosition position);

bool IsOnBoard(GridPosition position);

// Swaps left with right and up with down; kNone stays kNone.
int OppositeDirection(int direction);

// Code of `to` as seen from `from`, kNone unless they are orthogonal neighbours.
int NeighbourDirection(GridPosition from, GridPosition to);

// The grid position one step from `position` in `direction` (may leave the board).
GridPosition StepToward(GridPosition position, int direction);

}  // namespace tabby
