// The committed level set as the game loads it: every level builds on the board and its
// stored solution, slid by a finger, wins it. A faulty level file refuses the whole set.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/level_numbering.h"
#include "scene/gameplay_scene.h"
#include "tests/board/board_fixture.h"

namespace tabby::testing {
namespace {

namespace fs = std::filesystem;
// The macro has to expand to a string holding the assets root, with the level files in its levels
// directory. The fault tests copy from there and spoil the copy.
const std::string kAssets = TABBY_ASSETS_DIR;

// Loads the scene from the level files instead of handing Start a list of levels built in code.
class LevelSetTest : public BoardTest {};

TEST_F(LevelSetTest, EveryCommittedLevelIsWonBySlidingItsHint) {
    ASSERT_TRUE(RegisterGamePlayScene(runtime, kAssets, ServiceLinks{}).ok());
    runtime.scenes().LoadScene(kGamePlayScene);
    RunFrames(2);
    // The play screen in place of the start screen, whose buttons would take touches on the board.
    canvas().objStart->SetActive(false);
    canvas().objGamePlay->SetActive(true);
    RunFrames(1);
    // Checked before the loop, which loads levels by number up to kLevelCount.
    ASSERT_EQ(manager().objLevel.size(), static_cast<size_t>(kLevelCount));

    // The levels follow one another in the same scene, so visuals have to come back from one level
    // before the next can be built.
    for (int n = 1; n <= kLevelCount; ++n) {
        Load(n);
        Manager& m = manager();
        ASSERT_EQ(m.chooseLevel, n);
        // A solution enters each cell once, so the hint needs as many entries as the level has
        // cells. A mismatch stops the test before the slide.
        ASSERT_EQ(m.SuggestHint.size(), m.TransBtnArray.size()) << "level " << n;
        // The path begins at cell 0, so the finger goes down there. Positions come from the live
        // copy and pass through the camera to become screen points.
        platform.PointerDown(platform.WorldToScreen(m.TransBtnArray[0]->transform()->position()));
        for (int cell : m.SuggestHint) {
            platform.PointerMove(platform.WorldToScreen(m.TransBtnArray[static_cast<size_t>(cell)]->transform()->position()));
        }
        // No frame runs between the samples of the slide, so the win depends on the intermediate
        // ones being handled too, not just the last.
        platform.PointerUp(platform.WorldToScreen(m.TransBtnArray[static_cast<size_t>(m.SuggestHint.back())]->transform()->position()));
        RunFrames(1);
        // A lost level is reported with how far its path got, and the loop goes on to the next.
        EXPECT_TRUE(m.isWin) << "level " << n << ": the path reached " << m.BtnGrid.size() << " of "
                             << m.TransBtnArray.size() << " cells";
        // Free and live visuals must add up to 63: a level of nine cells leaves 54 in the pool.
        EXPECT_EQ(m.ListBtnGridBegine.size() + m.TransBtnArray.size(), 63u) << "level " << n;
    }
    EXPECT_EQ(runtime.log().Count(LogLevel::Error), 0u);
    EXPECT_EQ(runtime.log().Count(LogLevel::Warning), 0u);  // the authored scene binds cleanly
}

struct Fault {
    const char* find;     // a line of level 17's file
    const char* replace;  // what the bad file says instead
    const char* message;  // part of the refusal
};

// GoogleTest finds this by argument lookup and shows the bad text instead of the struct's raw
// bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.replace; }

// Each case spoils its own temporary copy of the levels, so cases cannot disturb one another or
// the committed files.
class FaultyLevelTest : public BoardTest, public ::testing::WithParamInterface<Fault> {
protected:
    FaultyLevelTest() {
        // mkdtemp overwrites the six X's in the buffer it is given, hence a mutable string and not
        // a literal.
        std::string pattern = (fs::temp_directory_path() / "tabby-levels-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        fs::copy(fs::path(kAssets) / "levels", dir_ / "levels");
    }
    ~FaultyLevelTest() override { fs::remove_all(dir_); }

    // Changes the first occurrence of find. It returns void because a fatal GoogleTest assertion
    // needs that; the assertion reports the text when the level file does not hold it.
    void Spoil(int level, const std::string& find, const std::string& replace) {
        const fs::path file = dir_ / "levels" / LevelFileName(level);
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string s = text.str();
        const size_t at = s.find(find);
        ASSERT_NE(at, std::string::npos) << find;
        s.replace(at, find.size(), replace);
        std::ofstream(file, std::ios::trunc) << s;
    }

    fs::path dir_;
};

TEST_P(FaultyLevelTest, IsRefusedWithTheLevelAndTheFaultAndNoSceneIsRegistered) {
    const Fault& fault = GetParam();
    Spoil(17, fault.find, fault.replace);
    const Result<void> registered = RegisterGamePlayScene(runtime, dir_.string(), ServiceLinks{});
    ASSERT_FALSE(registered.ok());
    EXPECT_NE(registered.error().find("level 17"), std::string::npos) << registered.error();
    EXPECT_NE(registered.error().find(fault.message), std::string::npos) << registered.error();
    EXPECT_TRUE(runtime.log().ContainsPart("level 17", LogLevel::Error));
    // One bad file among the levels is enough to keep the scene from being registered.
    EXPECT_FALSE(runtime.scenes().IsRegistered(kGamePlayScene));
}

// The first hint has seven entries for eight cells and the second has a letter among the numbers.
// The third swaps the last two entries, which keeps the count and the set of cells right, so just
// the check of moves between cells can refuse it.
INSTANTIATE_TEST_SUITE_P(Faults, FaultyLevelTest,
                         ::testing::Values(Fault{"hint 0-2-1-5-4-3-6-7-", "hint 0-2-1-5-4-3-6-", "entries"},
                                           Fault{"hint 0-2-1-5-4-3-6-7-", "hint 0-2-x-5-4-3-6-7-", "not a number: x"},
                                           Fault{"hint 0-2-1-5-4-3-6-7-", "hint 0-2-1-5-4-3-7-6-", "steps"},
                                           Fault{"cell 7 5 2", "cell 7 5 9", "row 5 column 2"},
                                           Fault{"cell 7 5 2", "cell 7 4 4", "row 4 column 4"}));

}  // namespace
}  // namespace tabby::testing
