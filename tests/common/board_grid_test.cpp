/*
 * Pins the arithmetic between local board coordinates and row/column cells, and the direction
 * helpers built on those cells. One test fixes single conversions, edges included, and another
 * sends each cell to its local point and back. The rest fix that rows grow downwards and columns
 * to the right.
 */
#include "common/board_grid.h"

#include <gtest/gtest.h>

namespace tabby {
namespace {

struct FoldCase {
    float x, y;
    int row, column;
};

TEST(BoardGrid, LocalToGridFollowsTheFoldBackTable) {
    // The expected cells fit column = x + 3 and row = 4.5 - y with the fraction dropped and the
    // sign ignored: 2.9999 gives column 5, not 6, and -4 gives -1, which folds back to column 1.
    const FoldCase cases[] = {
        {-3, 4.5f, 0, 0}, {3, 4.5f, 0, 6},        {0, 0.5f, 4, 3}, {-3, -3.5f, 8, 0},
        {3, -3.5f, 8, 6}, {2.9999f, 4.5f, 0, 5}, {-4, 4.5f, 0, 1},
    };
    for (const auto& c : cases) {
        const GridPosition grid = LocalToGrid(c.x, c.y);
        EXPECT_EQ(grid.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(grid.column, c.column) << c.x << "," << c.y;
    }
}

TEST(BoardGrid, EveryLatticePointRoundTrips) {
    for (int row = 0; row < kBoardRows; ++row) {
        for (int column = 0; column < kBoardColumns; ++column) {
            const LocalPoint local = GridToLocal({row, column});
            EXPECT_EQ(LocalToGrid(local.x, local.y), (GridPosition{row, column}));
        }
    }
}

TEST(BoardGrid, OppositeSwapsLeftRightAndUpDown) {
    EXPECT_EQ(OppositeDirection(Direction::kLeft), Direction::kRight);
    EXPECT_EQ(OppositeDirection(Direction::kRight), Direction::kLeft);
    EXPECT_EQ(OppositeDirection(Direction::kUp), Direction::kDown);
    EXPECT_EQ(OppositeDirection(Direction::kDown), Direction::kUp);
    EXPECT_EQ(OppositeDirection(Direction::kNone), Direction::kNone);
}

TEST(BoardGrid, NeighbourDirectionNamesWhereTheOtherCellLies) {
    const GridPosition centre{4, 3};
    EXPECT_EQ(NeighbourDirection(centre, {4, 2}), Direction::kLeft);
    EXPECT_EQ(NeighbourDirection(centre, {4, 4}), Direction::kRight);
    EXPECT_EQ(NeighbourDirection(centre, {3, 3}), Direction::kUp);
    EXPECT_EQ(NeighbourDirection(centre, {5, 3}), Direction::kDown);
    // Only cells sharing an edge have a direction; the same cell, a diagonal and a cell two
    // columns away give kNone.
    EXPECT_EQ(NeighbourDirection(centre, centre), Direction::kNone);
    EXPECT_EQ(NeighbourDirection(centre, {3, 2}), Direction::kNone);
    EXPECT_EQ(NeighbourDirection(centre, {4, 5}), Direction::kNone);
}

}  // namespace
}  // namespace tabby
