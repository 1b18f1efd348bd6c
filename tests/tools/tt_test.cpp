// The path solver against small levels: the exact log it writes, the order it tries cells
// in, the step budget, and the levels it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "common/hint_string.h"
#include "tests/tools/level_objects.h"
#include "tools/tt/TT.h"

namespace tabby {
namespace {

using test::kSquare;
using test::MakeLevelList;
using test::Messages;

constexpr const char* kMore = "Thêm số Try ngay";

struct Solver {
    Runtime runtime;
    Transform* anchor = nullptr;
    TT* tt = nullptr;

    // Puts a TT for level `number` of `levels` in the scene and lets it run.
    void Run(const std::vector<std::vector<GridPosition>>& levels, int number, int budget) {
        MakeLevelList(runtime, levels);
        GameObject* grid = runtime.CreateObject("SolverGrid");
        grid->transform()->SetPosition({10, -2, 0});
        anchor = grid->transform();
        GameObject* tool = runtime.CreateObject("Solver");
        tt = tool->AddComponent<TT>();
        tt->indexLevelChoose = number;
        tt->numerTry = budget;
        tt->transGrid = anchor;
        tt->transBtn = anchor;
        runtime.RunFrame(1.0 / 60);
    }
};

struct LogCase {
    const char* name;
    std::vector<GridPosition> cells;
    int budget;
    std::vector<std::string> log;
};

class SolverLog : public testing::TestWithParam<LogCase> {};

TEST_P(SolverLog, WritesExactlyTheseLines) {
    const LogCase& c = GetParam();
    Solver solver;
    solver.Run({c.cells}, 1, c.budget);
    EXPECT_EQ(Messages(solver.runtime.log()), c.log);
    EXPECT_EQ(solver.runtime.log().Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SolverLog,
    testing::Values(
        // Both complete paths are found; only the first is printed as a hint string.
        LogCase{"SquareLargeBudget", kSquare, 1000000, {"0-1-3-2-", "xxx___4", "xxx___7"}},
        // The start cell in the middle of three: no path covers both ends.
        LogCase{"RowFromTheMiddle", {{0, 1}, {0, 0}, {0, 2}}, 1000000, {"KC"}},
        // Step 4 is past the budget, yet the path it reaches is complete; step 5 is past too.
        LogCase{"SquareBudgetThree", kSquare, 3, {"0-1-3-2-", "xxx___4", kMore, "xxx___5", kMore}},
        LogCase{"OneCell", {{4, 3}}, 1000000, {"0-", "xxx___1"}},
        // The budget runs out halfway down a corridor: the partial path is printed.
        LogCase{"CorridorBudgetTwo", {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, 2, {"0-1-2-", "xxx___3", kMore}},
        // Fewer than 500 steps left after a complete path also asks for more.
        LogCase{"SquareBudget500", kSquare, 500, {"0-1-3-2-", "xxx___4", kMore, "xxx___7", kMore}},
        LogCase{"SquareBudget506", kSquare, 506, {"0-1-3-2-", "xxx___4", "xxx___7", kMore}},
        LogCase{"SquareBudget507", kSquare, 507, {"0-1-3-2-", "xxx___4", "xxx___7"}},
        // The lowest budget: the first step is past it, and the low-budget test must not wrap.
        LogCase{"SquareLowestBudget", kSquare, std::numeric_limits<int>::min(), {"0-", "xxx___1", kMore}}),
    [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// Every path through all cells from child 0, by brute force over orderings of the cells.
std::vector<std::vector<int>> AllPaths(const std::vector<GridPosition>& cells) {
    std::vector<int> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::vector<int>> paths;
    do {
        bool linked = true;
        for (std::size_t k = 1; k < order.size() && linked; ++k) {
            linked = NeighbourDirection(cells[static_cast<std::size_t>(order[k - 1])],
                                        cells[static_cast<std::size_t>(order[k])]) != Direction::kNone;
        }
        if (linked) paths.push_back(order);
    } while (std::next_permutation(order.begin() + 1, order.end()));
    return paths;
}

TEST(Solver, PrintsTheSmallestPathByChildIndexAndCountsEveryOther) {
    // A 3 x 3 block from a corner, children in no geometric order, so the first path found
    // depends on trying neighbours by child index rather than by position.
    const std::vector<GridPosition> cells{{2, 2}, {3, 4}, {2, 3}, {4, 3}, {4, 4}, {3, 2}, {2, 4}, {4, 2}, {3, 3}};
    const std::vector<std::vector<int>> paths = AllPaths(cells);
    ASSERT_GT(paths.size(), 1u);
    const std::vector<int> smallest = *std::min_element(paths.begin(), paths.end());

    Solver solver;
    solver.Run({cells}, 1, 1000000);
    const std::vector<std::string> log = Messages(solver.runtime.log());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), FormatHintString(smallest));
    EXPECT_EQ(solver.tt->hint, FormatHintString(smallest));
    const auto steps = std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("xxx___", 0) == 0; });
    EXPECT_EQ(static_cast<std::size_t>(steps), paths.size());
    EXPECT_EQ(solver.tt->Dem, 1);
    EXPECT_TRUE(solver.tt->isInFist);
}

TEST(Solver, ReadsTheCopyPlacedAtTheAnchorAndNumbersCellsByChildIndex) {
    Solver solver;
    solver.Run({{{0, 0}}, kSquare}, 2, 1000000);
    ASSERT_EQ(solver.anchor->childCount(), 1);
    Transform* copy = solver.anchor->GetChild(0);
    EXPECT_EQ(copy->position(), (Vec3{10, -2, 0}));
    ASSERT_EQ(solver.tt->TransBtnArray.size(), 4u);
    EXPECT_EQ(solver.tt->TransBtnArray[3], copy->GetChild(3)->gameObject());
    EXPECT_EQ(solver.tt->n, 4);
    EXPECT_EQ(solver.tt->A_Start[1][1], 4);
    EXPECT_EQ(solver.tt->A_Start[2][0], 0);
    EXPECT_EQ(solver.tt->InputObjMath[1][0], copy->GetChild(2)->gameObject());
    // Neighbours on the grid, in both directions, and nothing diagonal.
    const std::vector<std::vector<int>> square{{0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}};
    EXPECT_EQ(solver.tt->A, square);
}

TEST(Solver, ASecondSearchCountsOnAndPrintsNoNewHint) {
    Solver solver;
    solver.Run({kSquare}, 1, 1000000);
    solver.runtime.log().Clear();
    solver.tt->GGTT();
    EXPECT_EQ(Messages(solver.runtime.log()), (std::vector<std::string>{"xxx___11", "xxx___14"}));
    EXPECT_EQ(solver.tt->hint, "0-1-3-2-");
}

struct RefusedCase {
    const char* name;
    std::vector<GridPosition> cells;
    int number;
    const char* error;
};

class SolverRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(SolverRefuses, StopsWithAnErrorAndPrintsNothing) {
    const RefusedCase& c = GetParam();
    Runtime runtime;
    MakeLevelList(runtime, {c.cells});
    GameObject* grid = runtime.CreateObject("SolverGrid");
    TT* tt = runtime.CreateObject("Solver")->AddComponent<TT>();
    tt->indexLevelChoose = c.number;
    tt->numerTry = 1000;
    tt->transGrid = tt->transBtn = grid->transform();
    runtime.RunFrame(1.0 / 60);
    EXPECT_TRUE(runtime.log().ContainsPart(c.error, LogLevel::Error)) << c.error;
    EXPECT_TRUE(Messages(runtime.log()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SolverRefuses,
    testing::Values(RefusedCase{"LevelZero", {{0, 0}}, 0, "level 0 is not among the 1 level objects"},
                    RefusedCase{"PastTheList", {{0, 0}}, 2, "level 2 is not among the 1 level objects"},
                    // Row 10 lies at y = -5.5, a row below the board.
                    RefusedCase{"BelowTheBoard", {{4, 3}, {10, 3}}, 1, "\"Cell 1\" of level 1 lies off the board"},
                    RefusedCase{"SharedPosition", {{4, 3}, {4, 4}, {4, 4}}, 1,
                                "cells \"Cell 1\" and \"Cell 2\" of level 1 share a grid position"},
                    RefusedCase{"NoCells", {}, 1, "level 1 has no cells"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabby
