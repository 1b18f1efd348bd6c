// The path rules without a scene: a path of grid cells and a touched cell in, what the touch
// does out.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "board/path_rules.h"

namespace tabby {
namespace {

// Rows grow downwards and columns to the right: from (4, 4), (5, 4) is down and (4, 5) is right.
GridPosition RC(int row, int column) { return {row, column}; }

struct TouchCase {
    const char* name;
    std::vector<GridPosition> path;
    // Empty when the touch hit no cell of the level.
    std::optional<GridPosition> touched;
    // Left as {} for a touch that must do nothing, which also pins the default direction and
    // index.
    PathTouch expected;
};
void PrintTo(const TouchCase& c, std::ostream* out) { *out << c.name; }

class ClassifyTouchTable : public ::testing::TestWithParam<TouchCase> {};

TEST_P(ClassifyTouchTable, GivesTheStepTheDirectionAndTheCutIndex) {
    const TouchCase& c = GetParam();
    const PathTouch touch = ClassifyTouch(c.path, c.touched);
    // Compared field by field, so a failure tells whether the step, the direction or the index is
    // wrong.
    EXPECT_EQ(touch.step, c.expected.step);
    EXPECT_EQ(touch.direction, c.expected.direction);
    EXPECT_EQ(touch.index, c.expected.index);
}

// A path that bends round so that its head (2,1) sits below the start (1,1), beside the
// cell before it (2,2), and away from (1,3).
const std::vector<GridPosition> kHook = {RC(1, 1), RC(1, 2), RC(1, 3), RC(2, 3), RC(2, 2), RC(2, 1)};

// The direction runs from the head to the touched cell for all three steps: with the head at (4,
// 4), going back to (4, 3) is left. The index is the touched cell's place in the path for a cut
// back and -1 otherwise. The table copies kHook while it is initialised, so it has to stand after
// it.
const TouchCase kTouches[] = {
    {"ExtendFromTheStartAlone", {RC(4, 3)}, RC(4, 4), {PathStep::Extend, Direction::kRight, -1}},
    {"ExtendDown", {RC(4, 3), RC(4, 4)}, RC(5, 4), {PathStep::Extend, Direction::kDown, -1}},
    {"ExtendUp", {RC(4, 3), RC(4, 4)}, RC(3, 4), {PathStep::Extend, Direction::kUp, -1}},
    {"TheStartCellOfAFreshLevel", {RC(4, 3)}, RC(4, 3), {}},
    {"TheHeadItself", {RC(4, 3), RC(4, 4)}, RC(4, 4), {}},
    {"ADiagonalNeighbour", {RC(4, 3), RC(4, 4)}, RC(5, 5), {}},
    {"ASkippedCell", {RC(4, 3), RC(4, 4)}, RC(4, 6), {}},
    {"NotACellOfTheLevel", {RC(4, 3), RC(4, 4)}, std::nullopt, {}},
    {"StepBackOntoTheStart", {RC(4, 3), RC(4, 4)}, RC(4, 3), {PathStep::StepBack, Direction::kLeft, -1}},
    {"StepBackMidPath", {RC(4, 3), RC(4, 4), RC(5, 4)}, RC(4, 4), {PathStep::StepBack, Direction::kUp, -1}},
    {"StepBackRoundABend", kHook, RC(2, 2), {PathStep::StepBack, Direction::kRight, -1}},
    {"CutBackToTheStart", kHook, RC(1, 1), {PathStep::CutBack, Direction::kUp, 0}},
    {"CutBackToAnEarlierCell",
     {RC(1, 1), RC(1, 2), RC(1, 3), RC(2, 3), RC(3, 3), RC(3, 2), RC(2, 2)},
     RC(1, 2),
     {PathStep::CutBack, Direction::kUp, 1}},
    {"APathCellThatIsNotANeighbourOfTheHead", kHook, RC(1, 3), {}},
    {"NoPath", {}, RC(4, 3), {}},
};

// GoogleTest accepts letters, digits and underscores in these names and needs them unique, so a
// new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Touches, ClassifyTouchTable, ::testing::ValuesIn(kTouches),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabby
