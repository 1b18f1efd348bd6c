/*
 * Checks the level making tools from the bottom up: the key that recognises equal shapes, random
 * path growth, the order of cells, the size ramp over slots, whole candidate sets and the JSON
 * settings. The candidate tests judge generated levels by the shared fault checks and a fresh
 * solve instead of comparing them with stored levels. Their randomness comes from fixed seeds, so
 * a failure can be repeated. SmallSettings and SmallPack feed the generator, while kSettings and
 * SettingsWith give the parser valid and damaged text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/hint_string.h"
#include "common/level_outline.h"
#include "tools/generator/generator_settings.h"
#include "tools/generator/level_candidate.h"
#include "tools/generator/level_set_generator.h"
#include "tools/generator/path_growth.h"
#include "tools/generator/shape_key.h"

namespace tabby {
namespace {

// The F pentomino has no symmetry, so all eight copies differ.
const std::vector<GridPosition> kF{{0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 1}};

std::vector<GridPosition> Moved(std::vector<GridPosition> cells, int rows, int columns) {
    for (GridPosition& p : cells) p = {p.row + rows, p.column + columns};
    return cells;
}

TEST(ShapeKeyTest, SameForMovedTurnedAndMirroredCopies) {
    const std::vector<GridPosition> key = ShapeKey(kF);
    std::vector<GridPosition> turned;
    // A quarter turn inside the 3 x 3 box: the cell at row 0 column 2 goes to row 2 column 2. The
    // 2 is the box's last index, so the result needs no shift to stay at zero or above.
    for (GridPosition p : kF) turned.push_back({p.column, 2 - p.row});
    std::vector<GridPosition> mirrored;
    for (GridPosition p : kF) mirrored.push_back({p.row, 2 - p.column});
    std::vector<GridPosition> reordered(kF.rbegin(), kF.rend());
    EXPECT_EQ(ShapeKey(Moved(kF, 4, 3)), key);
    EXPECT_EQ(ShapeKey(turned), key);
    EXPECT_EQ(ShapeKey(Moved(mirrored, 1, 0)), key);
    EXPECT_EQ(ShapeKey(reordered), key);
    // Guards the test itself: if the turn gave back kF unchanged, the comparison of keys above
    // would prove nothing.
    EXPECT_NE(turned, kF);
}

TEST(ShapeKeyTest, DifferentOutlinesDiffer) {
    const std::vector<GridPosition> l{{0, 0}, {1, 0}, {2, 0}, {2, 1}};
    const std::vector<GridPosition> s{{0, 1}, {0, 2}, {1, 0}, {1, 1}};
    const std::vector<GridPosition> line{{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    EXPECT_NE(ShapeKey(l), ShapeKey(s));
    EXPECT_NE(ShapeKey(l), ShapeKey(line));
    EXPECT_NE(ShapeKey(s), ShapeKey(line));
}

TEST(ShapeKeyTest, RepeatedShapesNameBothLevels) {
    // Level 2 is a domino that matches neither neighbour, so the one expected fault also shows
    // that shapes are compared across the whole list and not just with the level before.
    const std::vector<LevelData> levels{{1, kF, ""}, {2, {{0, 0}, {0, 1}}, ""}, {3, Moved(kF, 3, 3), ""}};
    const std::vector<std::string> faults = FindRepeatedShapes(levels);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults.front(), "level 3: same shape as level 1 (up to turning and mirroring)");
}

TEST(PathGrowthTest, GrowsASelfAvoidingPathOfTheWantedLength) {
    LevelRandom random(99);
    for (int cells : {1, 5, 20, 45}) {
        const std::vector<GridPosition> path = GrowPath({cells, 1000, 30}, random);
        ASSERT_EQ(static_cast<int>(path.size()), cells);
        for (size_t i = 0; i < path.size(); ++i) {
            EXPECT_TRUE(IsOnBoard(path[i]));
            // A count of one for the cell at every index means that the path never returns to a
            // cell.
            EXPECT_EQ(std::count(path.begin(), path.end(), path[i]), 1);
            if (i > 0) {
                // The path's order matters here: successive entries must be orthogonal neighbours,
                // which is more than the cells merely forming one connected shape.
                EXPECT_NE(NeighbourDirection(path[i - 1], path[i]), Direction::kNone);
            }
        }
    }
}

TEST(LevelCandidateTest, StartFirstThenRowMajor) {
    // The start {1, 1} is also in the list, and it must move to the front without appearing twice.
    const std::vector<GridPosition> ordered = InChildOrder({1, 1}, {{2, 0}, {1, 1}, {0, 3}, {1, 0}});
    EXPECT_EQ(ordered, (std::vector<GridPosition>{{1, 1}, {0, 3}, {1, 0}, {2, 0}}));
    // Holes are the empty positions of the bounding box: 2 x 2 less 3 cells leaves 1, and for kF 3
    // x 3 less 5 leaves 4.
    EXPECT_EQ(HoleCount({{0, 0}, {0, 1}, {1, 1}}), 1);
    EXPECT_EQ(HoleCount(kF), 4);
}

TEST(LevelSetGeneratorTest, SlotSizesRiseFromFirstToLast) {
    PackGeneration pack;
    pack.minCells = 16;
    pack.maxCells = 35;
    EXPECT_EQ(SlotCells(pack, 0, 60), 16);
    EXPECT_EQ(SlotCells(pack, 59, 60), 35);
    // Equal neighbours must be allowed, because 60 slots share the 20 sizes from 16 to 35.
    for (int i = 1; i < 60; ++i) EXPECT_LE(SlotCells(pack, i - 1, 60), SlotCells(pack, i, 60));
    // A lone slot is first and last at once, and it takes the smallest size.
    EXPECT_EQ(SlotCells(pack, 0, 1), 16);
}

GeneratorSettings SmallSettings(std::uint64_t seed) {
    GeneratorSettings settings;
    settings.seed = seed;
    settings.nodeBudget = 100000;
    return settings;
}

// Small outlines and few shapes per level keep the generator tests short. The fields not set here
// keep the defaults of PackGeneration.
PackGeneration SmallPack() {
    PackGeneration pack;
    pack.minCells = 6;
    pack.maxCells = 18;
    pack.maxSolutions = 2;
    pack.shapesPerLevel = 20;
    pack.extraStarts = 2;
    return pack;
}

TEST(LevelSetGeneratorTest, CandidatesAreSoundDistinctAndEasyToHard) {
    const PackGeneration pack = SmallPack();
    auto levels = GenerateCandidates(SmallSettings(5), pack, 8, nullptr);
    ASSERT_TRUE(levels) << levels.error();
    ASSERT_EQ(levels.value().size(), 8u);
    EXPECT_TRUE(FindRepeatedShapes(levels.value()).empty());
    for (const std::string& fault : FindOffCentreOutlines(levels.value())) ADD_FAILURE() << fault;
    // Below zero, so that a first level whose key is 0 still passes the comparison in the loop.
    double previousKey = -1;
    for (size_t i = 0; i < levels.value().size(); ++i) {
        const LevelData& level = levels.value()[i];
        EXPECT_EQ(level.number, static_cast<int>(i) + 1);
        // The streamed front() is evaluated only when the expectation fails, so it is not called
        // on an empty list.
        EXPECT_TRUE(FindLevelFaults(level).empty()) << FindLevelFaults(level).front();
        EXPECT_GE(static_cast<int>(level.cells.size()), pack.minCells);
        EXPECT_LE(static_cast<int>(level.cells.size()), pack.maxCells);
        // Reordering the cells around their own first cell must change nothing, which proves that
        // they are already stored start first and then row by row.
        EXPECT_EQ(InChildOrder(level.cells.front(), level.cells), level.cells) << "level " << level.number;
        // Solves the finished level afresh, so the solution count, hint and difficulty are checked
        // against the stored cells and not against figures the generator reports.
        auto report = FastSolve(level.cells, {1000, 0});
        ASSERT_TRUE(report);
        EXPECT_LE(report.value().solutions, pack.maxSolutions) << "level " << level.number;
        // The hint must be the first solution found, not just a valid one, so this ties the
        // generator to the order in which FastSolve searches.
        EXPECT_EQ(FormatHintString(report.value().firstSolution), level.hint);
        // Ties are allowed: two levels of equal difficulty may stand in either order.
        EXPECT_GE(OrderingKey(report.value()), previousKey) << "level " << level.number;
        previousKey = OrderingKey(report.value());
    }
}

TEST(LevelSetGeneratorTest, TheSeedDecidesTheLevels) {
    auto first = GenerateCandidates(SmallSettings(11), SmallPack(), 4, nullptr);
    auto again = GenerateCandidates(SmallSettings(11), SmallPack(), 4, nullptr);
    auto other = GenerateCandidates(SmallSettings(12), SmallPack(), 4, nullptr);
    ASSERT_TRUE(first && again && other);
    // Joins the full file text of the levels, so a difference in number, cells or hint shows up in
    // one comparison.
    auto texts = [](const std::vector<LevelData>& levels) {
        std::string all;
        for (const LevelData& level : levels) all += FormatLevelText(level);
        return all;
    };
    EXPECT_EQ(texts(first.value()), texts(again.value()));
    EXPECT_NE(texts(first.value()), texts(other.value()));
}

TEST(LevelSetGeneratorTest, ReportsASlotWithNoShape) {
    PackGeneration pack = SmallPack();
    pack.minHoles = 40;  // no 6-cell outline has a box that roomy
    // With minCells also 6, the slot must have 6 cells, the number the message names. Six
    // connected cells span at most a 3 x 4 box, which leaves 6 holes, far from 40.
    pack.maxCells = 6;
    auto levels = GenerateCandidates(SmallSettings(1), pack, 1, nullptr);
    ASSERT_FALSE(levels);
    EXPECT_EQ(levels.error(), "no new shape of 6 cells for candidate slot 1; raise shapesPerLevel or lower minHoles");
}

// The first three packs are alike and the fourth differs, so text such as "minCells": 9 occurs
// once and an edit of it lands in pack 4.
const char* const kSettings = R"({
  "seed": 7, "solutionLimit": 100, "nodeBudget": 5000,
  "packs": [
    {"minCells": 4, "maxCells": 8, "maxSolutions": 2, "shapesPerLevel": 5, "growPerMille": 1000, "extraStarts": 1, "minHoles": 0},
    {"minCells": 4, "maxCells": 8, "maxSolutions": 2, "shapesPerLevel": 5, "growPerMille": 1000, "extraStarts": 1, "minHoles": 0},
    {"minCells": 4, "maxCells": 8, "maxSolutions": 2, "shapesPerLevel": 5, "growPerMille": 1000, "extraStarts": 1, "minHoles": 0},
    {"minCells": 9, "maxCells": 12, "maxSolutions": 3, "shapesPerLevel": 6, "growPerMille": 500, "extraStarts": 0, "minHoles": 2}
  ]})";

// Replaces the first occurrence only. The text in from must occur in kSettings, or replace throws
// std::out_of_range.
std::string SettingsWith(const std::string& from, const std::string& to) {
    std::string text = kSettings;
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(GeneratorSettingsTest, ReadsTheSeedAndEveryPack) {
    auto settings = ParseGeneratorSettings(kSettings);
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(settings.value().seed, 7u);
    EXPECT_EQ(settings.value().solutionLimit, 100);
    EXPECT_EQ(settings.value().nodeBudget, 5000);
    ASSERT_EQ(settings.value().packs.size(), 4u);
    // The fourth pack has values of its own, so a parser that repeated an earlier pack would be
    // caught here.
    const PackGeneration& last = settings.value().packs[3];
    EXPECT_EQ(last.minCells, 9);
    EXPECT_EQ(last.maxCells, 12);
    EXPECT_EQ(last.maxSolutions, 3);
    EXPECT_EQ(last.shapesPerLevel, 6);
    EXPECT_EQ(last.growPerMille, 500);
    EXPECT_EQ(last.extraStarts, 0);
    EXPECT_EQ(last.minHoles, 2);
}

TEST(GeneratorSettingsTest, FaultsNameTheField) {
    // Most cases make one edit that leaves valid JSON, which is why the seed is removed together
    // with its comma. The lower limit of maxCells is the pack's own minCells, hence 9..63 in pack
    // 4, and the messages count packs from 1.
    const std::vector<std::pair<std::string, std::string>> cases{
        {SettingsWith("\"seed\": 7, ", ""), "generator settings: missing \"seed\""},
        {SettingsWith("\"nodeBudget\": 5000", "\"nodeBudget\": \"many\""), "\"nodeBudget\" is not an integer"},
        {SettingsWith("\"minCells\": 9, \"maxCells\": 12", "\"minCells\": 9, \"maxCells\": 8"),
         "pack 4: \"maxCells\" must be within 9..63"},
        {SettingsWith("\"minCells\": 9", "\"minCells\": 0"), "pack 4: \"minCells\" must be within 1..63"},
        {SettingsWith("\"growPerMille\": 500", "\"growPerMille\": 1001"), "pack 4: \"growPerMille\""},
        {SettingsWith("\"minHoles\": 2", "\"holes\": 2"), "pack 4: missing \"minHoles\""},
        {"{\"seed\": 1, \"solutionLimit\": 5, \"nodeBudget\": 0, \"packs\": []}", "\"packs\" must list 4 packs"},
        {"{ not json", "generator settings: "},
    };
    for (const auto& [text, fault] : cases) {
        auto settings = ParseGeneratorSettings(text);
        ASSERT_FALSE(settings) << fault;
        // A part of the message is enough. For the text that is not JSON only the prefix is fixed,
        // which leaves the wording after it free.
        EXPECT_NE(settings.error().find(fault), std::string::npos) << "got: " << settings.error();
    }
}

}  // namespace
}  // namespace tabby
