/*
 * Checks the path counter FastSolve against answers found another way: fixed counts for small
 * boards, and a plain recursive count over random shapes. A board is a list of cells whose first
 * entry is the start, and a solution steps between neighbours until it has visited each cell once.
 * The two numbers passed after the cells are the solution limit and the node budget, with 0 for no
 * budget. Other tests cover the search order, both early stops, the effort figures and the boards
 * that are refused.
 */
#include "tools/solver/fast_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tabby {
namespace {

std::vector<GridPosition> Rectangle(int rows, int columns, GridPosition start) {
    // The start goes first and the rest follow row by row without repeating it: a 2 x 2 from (0,
    // 1) lists (0, 1), (0, 0), (1, 0), (1, 1).
    std::vector<GridPosition> cells{start};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!(GridPosition{r, c} == start)) cells.push_back({r, c});
        }
    }
    return cells;
}

// Plain backtracking with no cuts, as the reference the fast solver must agree with.
std::int64_t CountByBacktracking(const std::vector<GridPosition>& cells) {
    // Tries each unused neighbour in turn and clears its mark on the way back. The start is marked
    // before the walk and depth begins at 1, so a single cell counts as one solution. The list
    // must not be empty.
    std::vector<bool> used(cells.size(), false);
    std::int64_t count = 0;
    auto walk = [&](auto&& self, size_t head, size_t depth) -> void {
        if (depth == cells.size()) {
            ++count;
            return;
        }
        for (size_t next = 0; next < cells.size(); ++next) {
            if (!used[next] && NeighbourDirection(cells[head], cells[next]) != Direction::kNone) {
                used[next] = true;
                self(self, next, depth + 1);
                used[next] = false;
            }
        }
    };
    used[0] = true;
    walk(walk, 0, 1);
    return count;
}

struct KnownCount {
    const char* name;
    std::vector<GridPosition> cells;
    std::int64_t solutions;
};

TEST(FastSolverTest, CountsKnownBoards) {
    // The zero for a 3 x 3 from an edge middle follows from chessboard colours: a path over nine
    // cells alternates and must begin on the colour that has five, while edge middles have the
    // colour with four.
    const std::vector<KnownCount> cases{
        {"one cell", {{4, 3}}, 1},
        {"two cells", {{0, 0}, {0, 1}}, 1},
        {"row of three from the middle", {{0, 1}, {0, 0}, {0, 2}}, 0},
        {"row of three from an end", {{0, 0}, {0, 1}, {0, 2}}, 1},
        {"square from a corner", Rectangle(2, 2, {0, 0}), 2},
        {"3 x 3 from a corner", Rectangle(3, 3, {0, 0}), 8},
        {"3 x 3 from the centre", Rectangle(3, 3, {1, 1}), 8},
        {"3 x 3 from an edge middle", Rectangle(3, 3, {0, 1}), 0},
        {"two cells apart", {{0, 0}, {0, 2}}, 0},
        {"plus sign from the centre", {{4, 3}, {3, 3}, {5, 3}, {4, 2}, {4, 4}}, 0},
    };
    for (const KnownCount& c : cases) {
        auto report = FastSolve(c.cells, {1000, 0});
        ASSERT_TRUE(report) << c.name << ": " << report.error();
        EXPECT_EQ(report.value().solutions, c.solutions) << c.name;
        EXPECT_FALSE(report.value().limitReached) << c.name;
        EXPECT_EQ(report.value().firstSolution.empty(), c.solutions == 0) << c.name;
    }
}

TEST(FastSolverTest, AgreesWithPlainBacktrackingOnRandomShapes) {
    // A fixed seed, with % in place of a library distribution, gives the same shapes on each run
    // and platform, so a trial number is enough to find a failure again.
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 300; ++trial) {
        // A random connected blob of 2..16 cells inside a 5 x 5 corner of the board.
        std::vector<GridPosition> cells{{static_cast<int>(random() % 5), static_cast<int>(random() % 5)}};
        const size_t target = 2 + random() % 15;
        // The cap on tries ends the loop even when many picks fall outside or on taken cells; the
        // blob may then stay below its target.
        for (int tries = 0; cells.size() < target && tries < 500; ++tries) {
            const GridPosition from = cells[random() % cells.size()];
            const GridPosition next = StepToward(from, static_cast<int>(random() % 4));
            if (next.row < 0 || next.row >= 5 || next.column < 0 || next.column >= 5) continue;
            if (std::find(cells.begin(), cells.end(), next) == cells.end()) cells.push_back(next);
        }
        // Growth began at cells[0], so a random cell is swapped in to vary where the path starts.
        std::swap(cells[0], cells[random() % cells.size()]);
        auto report = FastSolve(cells, {1000000, 0});
        ASSERT_TRUE(report) << report.error();
        EXPECT_EQ(report.value().solutions, CountByBacktracking(cells)) << "trial " << trial;
    }
}

TEST(FastSolverTest, FirstSolutionIsTheSmallestInChildOrder) {
    // Square: child 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    auto square = FastSolve({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    ASSERT_TRUE(square);
    // The square has two solutions, 0 1 3 2 and 0 2 3 1, and the first differs earlier with the
    // smaller index. Order follows the list, not the board, which the swapped square shows.
    EXPECT_EQ(square.value().firstSolution, (std::vector<int>{0, 1, 3, 2}));
    // The same square with children 1 and 2 swapped goes down first.
    auto swapped = FastSolve({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped.value().firstSolution, (std::vector<int>{0, 1, 3, 2}));
}

TEST(FastSolverTest, StopsAtTheSolutionLimit) {
    auto report = FastSolve(Rectangle(3, 3, {0, 0}), {3, 0});
    ASSERT_TRUE(report);
    EXPECT_EQ(report.value().solutions, 3);
    EXPECT_TRUE(report.value().limitReached);
    auto exact = FastSolve(Rectangle(3, 3, {0, 0}), {8, 0});
    ASSERT_TRUE(exact);
    EXPECT_TRUE(exact.value().limitReached);  // 8 found: there may be more as far as the count knows
    auto above = FastSolve(Rectangle(3, 3, {0, 0}), {9, 0});
    ASSERT_TRUE(above);
    EXPECT_FALSE(above.value().limitReached);
}

TEST(FastSolverTest, StopsAtTheNodeBudget) {
    // The solution limit is set far out of reach so that the budget is what stops the search on 49
    // cells.
    auto report = FastSolve(Rectangle(7, 7, {0, 0}), {1000000000, 5000});
    ASSERT_TRUE(report);
    EXPECT_TRUE(report.value().budgetExhausted);
    EXPECT_LE(report.value().nodes, 5000);
    auto free = FastSolve(Rectangle(3, 3, {0, 0}), {1000, 5000});
    ASSERT_TRUE(free);
    EXPECT_FALSE(free.value().budgetExhausted);
}

TEST(FastSolverTest, ACorridorIsAllForcedMoves) {
    std::vector<GridPosition> corridor;
    for (int row = 0; row < kBoardRows; ++row) corridor.push_back({row, 2});
    auto report = FastSolve(corridor);
    ASSERT_TRUE(report);
    // The start counts as a node but not as a move, hence one forced move fewer than nodes.
    EXPECT_EQ(report.value().nodes, kBoardRows);
    EXPECT_EQ(report.value().choicePoints, 0);
    EXPECT_EQ(report.value().forcedMoves, kBoardRows - 1);
    EXPECT_DOUBLE_EQ(report.value().forcedRatio, 1.0);
    EXPECT_DOUBLE_EQ(report.value().difficulty, 0.0);
}

TEST(FastSolverTest, ChoicePointsCountMovesThatSurviveTheCuts) {
    // From the corner of a 3 x 3 both first moves lead to solutions, so the cuts keep both.
    auto report = FastSolve(Rectangle(3, 3, {0, 0}));
    ASSERT_TRUE(report);
    EXPECT_GE(report.value().choicePoints, 1);
    // Nine cells take eight moves, and a move is either forced or a choice, so the two figures add
    // up to 8 even though the board has eight solutions.
    EXPECT_EQ(report.value().choicePoints + report.value().forcedMoves, 8);
    EXPECT_GT(report.value().difficulty, report.value().choicePoints);
}

TEST(FastSolverTest, RefusesBoardsThatAreNotLevels) {
    // Refused in turn: an empty list, a row past the last (8), a column past the last (6), and a
    // repeated cell, whose message names both indexes with the earlier one first.
    EXPECT_FALSE(FastSolve({}));
    EXPECT_FALSE(FastSolve({{0, 0}, {9, 0}}));
    EXPECT_FALSE(FastSolve({{0, 0}, {0, 7}}));
    auto shared = FastSolve({{0, 0}, {0, 1}, {0, 0}});
    ASSERT_FALSE(shared);
    EXPECT_EQ(shared.error(), "cells 0 and 2 share a position");
}

}  // namespace
}  // namespace tabby
