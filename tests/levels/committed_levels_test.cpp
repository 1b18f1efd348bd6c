// Checks of the committed level files themselves (assets/levels), not of the generator.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/level_file.h"
#include "common/level_numbering.h"
#include "common/level_outline.h"
#include "tools/generator/generator_settings.h"
#include "tools/generator/level_candidate.h"
#include "tools/generator/level_set_generator.h"
#include "tools/generator/shape_key.h"
#include "tools/solver/fast_solver.h"

namespace tabby {
namespace {

// The build must define TABBY_ASSETS_DIR as a string, so the tests find the assets whatever
// directory they run in.
const std::string kAssets = TABBY_ASSETS_DIR;

// Reads the level set once for the whole suite and shares it through a static pointer. The tests
// get at the levels by const reference, so none of them can change what the next one sees.
class CommittedLevelsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { report_ = new LevelSetReport(ReadLevelSet(kAssets)); }
    static void TearDownTestSuite() {
        delete report_;
        report_ = nullptr;
    }
    static const std::vector<LevelData>& Levels() { return report_->levels; }

    static LevelSetReport* report_;
};

LevelSetReport* CommittedLevelsTest::report_ = nullptr;

TEST_F(CommittedLevelsTest, EveryLevelParsesFitsTheBoardAndItsHintWalksEveryCellOnce) {
    for (const std::string& fault : report_->faults) ADD_FAILURE() << fault;
    // Fatal, because the loop below indexes the list. Levels are numbered from 1, so level n sits
    // at index n - 1.
    ASSERT_EQ(Levels().size(), static_cast<size_t>(kLevelCount));
    for (int n = 1; n <= kLevelCount; ++n) EXPECT_EQ(Levels()[static_cast<size_t>(n - 1)].number, n);
    EXPECT_TRUE(LoadLevelSet(kAssets));
}

TEST_F(CommittedLevelsTest, NoTwoLevelsShareAnOutline) {
    for (const std::string& fault : FindRepeatedShapes(Levels())) ADD_FAILURE() << fault;
}

TEST_F(CommittedLevelsTest, EveryOutlineIsCentredOnTheBoard) {
    // Without this check an empty or short list would produce no faults and pass.
    ASSERT_EQ(Levels().size(), static_cast<size_t>(kLevelCount));
    for (const std::string& fault : FindOffCentreOutlines(Levels())) ADD_FAILURE() << fault;
}

struct PackSizes {
    int first;    // the pack's first level is at most this big
    int low;      // every level of the pack has low..high cells
    int high;
    int largest;  // and the biggest has at least this many
};

TEST_F(CommittedLevelsTest, PacksGrowFromTinyBoardsToNearlyFullOnes) {
    ASSERT_EQ(Levels().size(), static_cast<size_t>(kLevelCount));
    // One row per pack, in order; neighbouring ranges overlap, so 16 to 20 cells fit both of the
    // first two packs. If kPackCount grew without a new row, the missing row would be zeros and
    // the upper bounds would fail.
    const PackSizes sizes[kPackCount] = {{9, 4, 20, 18}, {20, 16, 35, 32}, {35, 30, 50, 45}, {50, 40, 63, 55}};
    for (int pack = 1; pack <= kPackCount; ++pack) {
        const PackSizes& want = sizes[pack - 1];
        int largest = 0;
        for (int j = 1; j <= kLevelsPerPack; ++j) {
            const LevelData& level = Levels()[static_cast<size_t>(LevelNumber(pack, j) - 1)];
            const int cells = static_cast<int>(level.cells.size());
            EXPECT_GE(cells, want.low) << "level " << level.number;
            EXPECT_LE(cells, want.high) << "level " << level.number;
            if (j == 1) {
                EXPECT_LE(cells, want.first) << "level " << level.number;
            }
            if (pack >= 3) {
                EXPECT_GT(HoleCount(level.cells), 0) << "level " << level.number << " has no holes";
            }
            largest = std::max(largest, cells);
        }
        EXPECT_GE(largest, want.largest) << PackName(pack);
    }
}

// Tells whether the start, the first cell, is at a corner of the smallest box around the shape,
// not of the board. For rows 2 to 5 and columns 1 to 4, (5, 1) is a corner and (5, 2) is not. The
// list must not be empty.
bool IsBoxCorner(const LevelData& level) {
    int top = kBoardRows, bottom = -1, left = kBoardColumns, right = -1;
    for (GridPosition p : level.cells) {
        top = std::min(top, p.row);
        bottom = std::max(bottom, p.row);
        left = std::min(left, p.column);
        right = std::max(right, p.column);
    }
    const GridPosition start = level.cells.front();
    return (start.row == top || start.row == bottom) && (start.column == left || start.column == right);
}

TEST_F(CommittedLevelsTest, StartsAreMostlyNotInACorner) {
    ASSERT_EQ(Levels().size(), static_cast<size_t>(kLevelCount));
    int corners = 0;
    for (const LevelData& level : Levels()) corners += IsBoxCorner(level) ? 1 : 0;
    EXPECT_LT(corners, kLevelCount / 4);
}

TEST_F(CommittedLevelsTest, EachPackRunsFromEasyToHard) {
    ASSERT_EQ(Levels().size(), static_cast<size_t>(kLevelCount));
    // The solver's limit comes from the settings stored beside the levels, because a capped
    // solution count can affect the measures the ordering is based on.
    std::ifstream in(kAssets + "/levels/generator.json");
    std::stringstream text;
    text << in.rdbuf();
    auto settings = ParseGeneratorSettings(text.str());
    ASSERT_TRUE(settings) << settings.error();
    for (int pack = 1; pack <= kPackCount; ++pack) {
        // Reset for each pack, so a pack may open easier than the one before it ended. Equal keys
        // in a row are accepted.
        double previous = -1;
        for (int j = 1; j <= kLevelsPerPack; ++j) {
            const LevelData& level = Levels()[static_cast<size_t>(LevelNumber(pack, j) - 1)];
            // The 0 sets no node budget, so a search ends by finishing or by reaching the solution
            // limit.
            auto report = FastSolve(level.cells, {settings.value().solutionLimit, 0});
            ASSERT_TRUE(report) << report.error();
            const double key = OrderingKey(report.value());
            EXPECT_GE(key, previous) << "level " << level.number << " is easier than the one before it";
            previous = key;
        }
    }
}

}  // namespace
}  // namespace tabby
