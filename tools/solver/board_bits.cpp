/*
 * Answers neighbour questions for whole cell sets at once by shifting them as bits. SidesIn is the
 * base of Around and WithTwoNeighboursIn, and ConnectedPart repeats Around until nothing is added.
 */
#include "tools/solver/board_bits.h"

#include <bit>

namespace tabby::board_bits {

namespace {

CellSet ColumnMask(int column) {
    CellSet mask = 0;
    for (int row = 0; row < kBoardRows; ++row) mask |= Single(BitOf({row, column}));
    return mask;
}

const CellSet kFirstColumn = ColumnMask(0);
const CellSet kLastColumn = ColumnMask(kBoardColumns - 1);

}  // namespace

int CountCells(CellSet cells) { return std::popcount(cells); }

// An empty set yields the bit width of CellSet, which is no cell, so callers need a non-empty one.
int LowestBit(CellSet cells) { return std::countr_zero(cells); }

CellSet EvenColour() {
    CellSet mask = 0;
    for (int bit = 0; bit < kBoardCells; ++bit) {
        const GridPosition position = PositionOfBit(bit);
        if ((position.row + position.column) % 2 == 0) mask |= Single(bit);
    }
    return mask;
}

// A cell is in `left` when its left neighbour is in `cells`. The column masks drop bits that a
// shift carried into the next or previous row; kBoard drops those pushed past the last row.
NeighbourSides SidesIn(CellSet cells) {
    return NeighbourSides{(cells << 1) & ~kFirstColumn & kBoard, (cells >> 1) & ~kLastColumn,
                          (cells << kBoardColumns) & kBoard, cells >> kBoardColumns};
}

CellSet Around(CellSet cells) {
    const NeighbourSides sides = SidesIn(cells);
    return sides.left | sides.right | sides.up | sides.down;
}

CellSet WithTwoNeighboursIn(CellSet cells) {
    const NeighbourSides s = SidesIn(cells);
    // Two neighbours are either opposite or one from each axis: left and up are caught by the last
    // term.
    return (s.left & s.right) | (s.up & s.down) | ((s.left | s.right) & (s.up | s.down));
}

CellSet ConnectedPart(CellSet seed, CellSet region) {
    // A seed outside the region gives an empty result.
    CellSet reached = seed & region;
    for (;;) {
        const CellSet next = (reached | Around(reached)) & region;
        if (next == reached) return reached;
        reached = next;
    }
}

}  // namespace tabby::board_bits
