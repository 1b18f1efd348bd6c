// Progress that the menus show when it was set before the start: solved packs, counts out of
// range from a restored backup, the start-up switches, and the page each list opens on.
#include <string>

#include "flow/ManagerCanvas.h"
#include "host/ui_graphics.h"
#include "tests/flow/game_scenario.h"

namespace tabby::testing {
namespace {

// Puts progress or start-up switches in place before the start, then opens the menus and reads
// what they make of it. Both helpers look into the button objects: in a level button, child 0 is
// the current mark, child 1 the solved mark and child 3 the lock. Part reads a child's own active
// flag, so a level can be checked while another pack's list is open.
bool Part(const GameScenario& game, int level, int part) {
    return game.Find("Level_" + std::to_string(level))->transform()->GetChild(part)->gameObject()->activeSelf();
}
const std::string& PackCount(const GameScenario& game, int pack) {
    return game.Find("BtnPack" + std::to_string(pack))->transform()->Find("Count")->gameObject()->GetComponent<Text>()->text;
}

// The stored 75 reads as 60 and -5 as 0, so the star total is 60 + 0 = 60.
TEST(RestoredProgress, CountsOutOfRangeAreReadAsTheNearestValidCount) {
    GameScenario game;
    game.store.SetInt("LevelN1", 75);
    game.store.SetInt("LevelN2", -5);
    game.Start();
    game.TapAndFade("BtnMenu");
    EXPECT_EQ(PackCount(game, 1), "60/60");
    EXPECT_EQ(PackCount(game, 2), "0/60");
    EXPECT_EQ(game.TextOf("AmountStar"), "60");
    game.TapAndFade("BtnPack1");
    for (int level = 1; level <= 60; ++level) {
        EXPECT_TRUE(Part(game, level, 1)) << "solved " << level;
        EXPECT_FALSE(Part(game, level, 3)) << level;
        EXPECT_FALSE(Part(game, level, 0)) << "no current mark in a finished pack";
    }
    // Pack 1 is full and pack 2 counts as empty, so level 61 is the next to play and 62 is still
    // locked.
    EXPECT_TRUE(Part(game, 61, 0));
    EXPECT_TRUE(Part(game, 62, 3));
    EXPECT_EQ(game.runtime.log().Count(LogLevel::Error), 0u);
    game.TapAndFade("BtnBackLevel");
    game.TapAndFade("BtnBackMenuPack");
    game.TapAndFade("BtnPlayNow");
    EXPECT_EQ(ManagerCanvas::Instance->indexLevel, 61);
}

// Level 3 is a replay, so the stored 75 is neither raised nor cut down, while the total counts the
// pack as 60: 4 x 60 = 240, not 255.
TEST(RestoredProgress, AWinInAPackStoredAboveSixtyRecordsNothingNew) {
    GameScenario game;
    game.store.SetInt("LevelN1", 75);
    game.store.SetInt("LevelN2", 60);
    game.store.SetInt("LevelN3", 60);
    game.store.SetInt("LevelN4", 60);
    game.Start();
    game.TapAndFade("BtnMenu");
    game.TapAndFade("BtnPack1");
    game.TapAndFade("Level_3");
    game.Seconds(2);
    game.WinLevel();
    EXPECT_EQ(game.SolvedCount(1), 75);
    EXPECT_EQ(game.store.GetInt("TopStar"), 240);
    EXPECT_EQ(game.runtime.log().Count(LogLevel::Error), 0u);
}

TEST(StartupSwitches, UnlockAllOpensEveryLevelAndNoGiftOfTheSolvedPacks) {
    ScenarioOptions options;
    options.screens.isUnlockLevel = true;
    GameScenario game(options);
    game.Start();
    game.TapAndFade("BtnMenu");
    EXPECT_EQ(game.TextOf("AmountStar"), "240");
    game.TapAndFade("BtnPack1");
    // A sixth solved level would normally complete the first gift step, but here all 60 already
    // count as solved, so the win must not open a gift.
    game.TapAndFade("Level_6");
    game.Seconds(2);
    game.WinLevel();
    EXPECT_FALSE(game.Shown("GiftOpen"));
    EXPECT_EQ(game.store.GetInt("GiftN1"), 0);
}

TEST(StartupSwitches, TheWipeStartsFromAFreshDeviceEveryTime) {
    ScenarioOptions options;
    options.screens.isResetDatat = true;
    GameScenario game(options);
    // Written before the start, so the wipe has something to remove: the count must fall to 0 and
    // the music switch must come back as 1.
    game.store.SetInt("LevelN1", 30);
    game.store.SetInt("Music", 0);
    game.Start();
    EXPECT_EQ(game.SolvedCount(1), 0);
    EXPECT_EQ(game.store.GetInt("Music"), 1) << "created again as on a first start";
    EXPECT_TRUE(game.audio.IsClipPlaying("menu_music"));
}

// The number of solved levels in pack 2, and the zero-based page its list should open on.
struct PageCase {
    int solved;
    int page;
};

class OpeningPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(OpeningPage, IsThePageOfTheNextLevel) {
    GameScenario game;
    game.store.SetInt("LevelN2", GetParam().solved);
    game.Start();
    game.TapAndFade("BtnMenu");
    game.TapAndFade("BtnPack2");
    // Pages lie side by side, 1080 units each, and the content moves left to show them: page 2
    // puts x at -2160.
    EXPECT_FLOAT_EQ(game.Find("Content2")->transform()->localPosition().x, -1080.0f * static_cast<float>(GetParam().page));
}

// A page holds 20 levels, so the cases sit on both sides of each edge: 19 solved makes level 20
// next, on page 0, and 20 solved makes level 21 next, on page 1. A full pack has no next level and
// stays on the last page.
INSTANTIATE_TEST_SUITE_P(Counts, OpeningPage,
                         ::testing::Values(PageCase{19, 0}, PageCase{20, 1}, PageCase{39, 1}, PageCase{40, 2},
                                           PageCase{60, 2}));

}  // namespace
}  // namespace tabby::testing
