// The win sequence against what a player can do in the middle of it: a hint on the won
// board, next pressed twice, and leaving the play screen before the sequence has ended.
#include <ostream>
#include <string>

#include "board/Manager.h"
#include "flow/ManagerCanvas.h"
#include "tests/flow/game_scenario.h"

namespace tabby::testing {
namespace {

class WinGuards : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        game.TapAndFade("BtnPlayNow");
        game.Seconds(2);
    }
    // Pause, then home: the play screen goes and the level list comes.
    void LeaveThroughPause() {
        game.Tap("BtnPause");
        game.Frames(1);
        game.TapAndFade("BtnHome");
        ASSERT_TRUE(game.Shown("LevelList1"));
    }
    void ExpectNothingOverTheList() {
        game.Seconds(3);
        EXPECT_FALSE(game.Shown("Banner"));
        EXPECT_FALSE(game.Shown("WinPanel"));
        EXPECT_FALSE(game.Shown("GamePlay"));
        EXPECT_TRUE(game.Shown("LevelList1"));
    }
    ManagerCanvas& screens() { return *ManagerCanvas::Instance; }
    GameScenario game;
};

// Level 3: on the two intro levels the tutorial paw has already shown the whole path, and a
// hint there is free anyway.
class HintOnAWonBoard : public WinGuards, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        game.store.SetInt("LevelN1", 2);
        WinGuards::SetUp();
        ASSERT_EQ(Manager::Instance->chooseLevel, 3);
    }
};

// With enough coins it would charge and redraw; without, it would open the shop.
TEST_P(HintOnAWonBoard, DoesNothingAndCostsNothing) {
    game.store.SetInt("Hint", GetParam());
    game.DragSolution();
    const std::size_t cells = Manager::Instance->BtnGrid.size();
    game.Seconds(0.35);  // the perfect banner is up
    game.Tap("BtnHint");
    game.Seconds(0.5);
    EXPECT_EQ(game.Coins(), GetParam());
    EXPECT_FALSE(game.Shown("ShopPanel"));
    EXPECT_EQ(Manager::Instance->BtnGrid.size(), cells) << "the drawn path stays";
    EXPECT_TRUE(Manager::Instance->isWin);
}

INSTANTIATE_TEST_SUITE_P(Coins, HintOnAWonBoard, ::testing::Values(300, 20));

struct DoublePress {
    const char* name;
    bool secondIsBackKey;
};
void PrintTo(const DoublePress& press, std::ostream* out) { *out << press.name; }

class NextPressedTwice : public WinGuards, public ::testing::WithParamInterface<DoublePress> {};

TEST_P(NextPressedTwice, OneFrameApartStartsOneLevel) {
    game.WinLevel();
    ASSERT_TRUE(game.Shown("WinPanel"));
    game.Tap("BtnNext");
    if (GetParam().secondIsBackKey) {
        game.Back();
    } else {
        game.Tap("BtnNext");
    }
    game.Frames(2);
    EXPECT_EQ(screens().indexLevel, 2);
    EXPECT_EQ(Manager::Instance->chooseLevel, 2);
    game.Seconds(2);
    game.WinLevel();
    EXPECT_EQ(game.SolvedCount(1), 2) << "one more solved level per win";
}

INSTANTIATE_TEST_SUITE_P(Presses, NextPressedTwice,
                         ::testing::Values(DoublePress{"TwoTaps", false}, DoublePress{"TapAndBackKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinGuards, LeavingBeforeThePerfectBannerShowsNothingOverTheList) {
    game.DragSolution();
    LeaveThroughPause();
    ExpectNothingOverTheList();
    EXPECT_EQ(game.store.GetInt("TopStar"), 1) << "the win is recorded all the same";
    EXPECT_EQ(game.SolvedCount(1), 1);
}

TEST_F(WinGuards, LeavingDuringThePerfectBannerShowsNothingOverTheList) {
    game.DragSolution();
    game.Seconds(0.4);
    ASSERT_TRUE(game.Shown("Banner"));
    LeaveThroughPause();
    ExpectNothingOverTheList();
}

TEST_F(WinGuards, LeavingBeforeTheGoBannerShowsItNotOverTheList) {
    game.Tap("BtnReload");  // its go banner comes half a second later
    LeaveThroughPause();
    ExpectNothingOverTheList();
}

TEST_F(WinGuards, AStartAfterLeavingMidSequencePlaysNormally) {
    game.DragSolution();
    LeaveThroughPause();
    game.TapAndFade("Level_2");
    game.Seconds(2);
    EXPECT_FALSE(screens().lockControl) << "the go banner released the board";
    game.WinLevel();
    EXPECT_TRUE(game.Shown("WinPanel"));
    game.Tap("BtnNext");
    game.Frames(1);
    EXPECT_EQ(Manager::Instance->chooseLevel, 3);
}

class RatingLeave : public ::testing::Test {
protected:
    GameScenario game;
};

TEST_F(RatingLeave, LeavingAfterLaterShowsNoWinPanelOverTheList) {
    game.store.SetInt("LevelN1", 14);  // the next win brings the star total to 15
    game.Start();
    game.TapAndFade("BtnPlayNow");
    game.Seconds(2);
    game.WinLevel();
    ASSERT_TRUE(game.Shown("RatingPrompt"));
    game.Tap("BtnRateLater");
    game.Tap("BtnPause");
    game.Frames(1);
    game.TapAndFade("BtnHome");
    game.Seconds(2);
    EXPECT_FALSE(game.Shown("WinPanel"));
    EXPECT_TRUE(game.Shown("LevelList1"));
}

}  // namespace
}  // namespace tabby::testing
