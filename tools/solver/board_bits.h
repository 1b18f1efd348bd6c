#pragma once
// The 9 x 7 board as a 63-bit set: bit row * 7 + column. Shifts move a whole set of cells
// one step at once, which keeps the solver's pruning tests to a handful of word operations.

#include <cstdint>

#include "common/board_grid.h"

namespace tabby::board_bits {

using CellSet = std::uint64_t;

inline constexpr CellSet kBoard = (CellSet{1} << kBoardCells) - 1;

constexpr int BitOf(GridPosition position) { return position.row * kBoardColumns + position.column; }
constexpr GridPosition PositionOfBit(int bit) { return {bit / kBoardColumns, bit % kBoardColumns}; }
constexpr CellSet Single(int bit) { return CellSet{1} << bit; }

int CountCells(CellSet cells);
// Index of the lowest cell; the set must not be empty.
int LowestBit(CellSet cells);

// Cells with (row + column) even; every orthogonal step changes colour.
CellSet EvenColour();

// The cells whose left / right / upper / lower neighbour lies in `cells`.
struct NeighbourSides {
    CellSet left;
    CellSet right;
    CellSet up;
    CellSet down;
};
NeighbourSides SidesIn(CellSet cells);

// Cells orthogonally next to at least one cell of `cells` (may include cells of `cells`).
CellSet Around(CellSet cells);

// Cells with at least two orthogonal neighbours in `cells`.
CellSet WithTwoNeighboursIn(CellSet cells);

// The part of `region` connected to `seed` by orthogonal steps inside `region`.
CellSet ConnectedPart(CellSet seed, CellSet region);

}  // namespace tabby::board_bits
