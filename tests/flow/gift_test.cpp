// Gifts on the win panel and the gift meter along a pack.
#include <string>

#include "flow/ManagerCanvas.h"
#include "tests/flow/game_scenario.h"

namespace tabby::testing {
namespace {

// Seconds from the win panel's opening until the gift's animation has played its sound, and
// until it has reported the gift received.
constexpr double kUntilCoins = 0.7;
constexpr double kUntilReceived = 1.0;

class Gifts : public ::testing::Test {
protected:
    // Starts on the play screen with pack 1 at `solved`, playing the next level.
    void PlayPackOneFrom(int solved) {
        game.store.SetInt("LevelN1", solved);
        game.Start();
        game.TapAndFade("BtnPlayNow");
        game.Seconds(2);
    }
    void ReplayFromList(int level) {
        game.TapAndFade("BtnWinHome");
        game.TapAndFade("Level_" + std::to_string(level));
        game.Seconds(2);
    }
    ManagerCanvas& screens() { return *ManagerCanvas::Instance; }
    GameScenario game;
};

TEST_F(Gifts, TheFirstWinOfLevelSixOpensAGiftThatBlocksNextUntilReceivedAndClosed) {
    PlayPackOneFrom(5);
    game.WinLevel();
    EXPECT_EQ(game.store.GetInt("GiftN1"), 6) << "recorded before it is shown";
    ASSERT_TRUE(game.Shown("WinPanel"));
    EXPECT_TRUE(game.Shown("GiftOpen"));
    EXPECT_TRUE(game.Shown("BlurNext"));
    EXPECT_FALSE(game.Shown("GiftMeter"));

    game.Tap("BtnOkGift");
    EXPECT_TRUE(game.Shown("GiftOpen")) << "not yet received";
    game.Tap("BtnNext");  // the cover takes the tap
    screens().NextLevel();
    game.Frames(2);
    EXPECT_EQ(screens().indexLevel, 6) << "next does nothing while the gift is open";

    game.Seconds(kUntilCoins);
    EXPECT_GT(game.CountSound("gift_open"), 0);
    game.Seconds(kUntilReceived);
    game.Tap("BtnOkGift");
    EXPECT_FALSE(game.Shown("GiftOpen"));
    EXPECT_FALSE(game.Shown("BlurNext"));
    EXPECT_TRUE(game.Shown("GiftMeter"));
    EXPECT_EQ(game.TextOf("TextPercentGift"), "0%");
    game.Tap("BtnNext");
    game.Frames(1);
    EXPECT_EQ(screens().indexLevel, 7);
    EXPECT_EQ(game.Coins(), 400) << "the gift pays once";
}

// Level 5's win shows 83.3% toward the gift of level 6; winning level 6 opens that gift, and
// the hidden meter keeps 83.3% instead of moving on to the next gift's 0%.
TEST_F(Gifts, TheMeterKeepsItsTextWhileAGiftIsOpen) {
    PlayPackOneFrom(4);
    game.WinLevel();
    ASSERT_EQ(game.TextOf("TextPercentGift"), "83.3%");
    game.Tap("BtnNext");
    game.Frames(1);
    game.Seconds(2);
    game.WinLevel();
    ASSERT_TRUE(game.Shown("GiftOpen"));
    EXPECT_EQ(game.TextOf("TextPercentGift"), "83.3%");
}

TEST_F(Gifts, AReplayOfAGiftLevelGrantsNothing) {
    game.store.SetInt("GiftN1", 6);
    PlayPackOneFrom(6);  // plays level 7
    game.Tap("BtnPause");
    game.Frames(1);
    game.TapAndFade("BtnHome");
    game.TapAndFade("Level_6");
    game.Seconds(2);
    game.WinLevel();
    EXPECT_FALSE(game.Shown("GiftOpen"));
    EXPECT_EQ(game.TextOf("TextPercentGift"), "0%");
    game.Seconds(2);
    EXPECT_EQ(game.Coins(), 300);
}

TEST_F(Gifts, TheBackKeyClosesAReceivedGiftBeforeItActsOnTheWinPanel) {
    PlayPackOneFrom(5);
    game.WinLevel();
    game.Seconds(kUntilCoins + kUntilReceived);
    game.Back();
    EXPECT_FALSE(game.Shown("GiftOpen"));
    EXPECT_TRUE(game.Shown("WinPanel"));
    game.Back();
    game.Frames(1);
    EXPECT_EQ(screens().indexLevel, 7) << "then back is the win panel's next";
}

// The first gift has to be received before it closes; from the second on it closes at once,
// and its coins are there all the same.
TEST_F(Gifts, ALaterGiftClosesAtOnceWithItsCoinsPaid) {
    game.store.SetInt("GiftN1", 6);
    PlayPackOneFrom(5);
    game.WinLevel();  // no gift: already granted
    game.store.SetInt("LevelN1", 13);
    ReplayFromList(14);
    game.WinLevel();
    game.Seconds(kUntilCoins + kUntilReceived);
    game.Tap("BtnOkGift");
    ASSERT_FALSE(game.Shown("GiftOpen"));
    EXPECT_EQ(game.Coins(), 400);

    game.store.SetInt("LevelN1", 21);
    ReplayFromList(22);
    game.WinLevel();
    ASSERT_TRUE(game.Shown("GiftOpen"));
    game.Tap("BtnOkGift");
    EXPECT_FALSE(game.Shown("GiftOpen"));
    EXPECT_EQ(game.Coins(), 500);
    game.Seconds(kUntilCoins + kUntilReceived);
    EXPECT_EQ(game.Coins(), 500);
}

// The gift's record and its coins are stored together when the level is won: whatever the
// player does next, and however often the animation plays again, it pays exactly once.
TEST_F(Gifts, TheCoinsAreStoredWithTheRecordOfTheGift) {
    PlayPackOneFrom(5);
    game.DragSolution();
    EXPECT_EQ(game.store.GetInt("GiftN1"), 6);
    EXPECT_EQ(game.Coins(), 400) << "before any animation";
    EXPECT_EQ(game.TextOf("TextHint"), "400");
}

TEST_F(Gifts, ShowingTheOpenGiftAgainPaysNothingMore) {
    PlayPackOneFrom(5);
    game.WinLevel();
    game.Seconds(2);
    ASSERT_EQ(game.Coins(), 400);
    ReplayFromList(6);
    game.WinLevel();
    ASSERT_TRUE(game.Shown("GiftOpen")) << "the gift still open from the first win";
    game.Seconds(2);
    EXPECT_EQ(game.Coins(), 400);
}

TEST_F(Gifts, LeavingThePlayScreenKeepsAnOpenGiftAndItsBlock) {
    PlayPackOneFrom(5);
    game.WinLevel();
    game.TapAndFade("BtnWinHome");
    EXPECT_FALSE(game.Shown("WinPanel"));
    EXPECT_TRUE(game.Find("GiftOpen")->activeSelf());
    EXPECT_TRUE(screens().lockNextBtn);
}

struct MeterCase {
    int solvedBefore;  // the level played is the next one
    const char* text;
};

class GiftMeterTexts : public Gifts, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(GiftMeterTexts, ShowTheWayToTheNextGift) {
    game.store.SetInt("GiftN1", 60);  // no gift opens on the way
    PlayPackOneFrom(GetParam().solvedBefore);
    game.WinLevel();
    EXPECT_EQ(game.TextOf("TextPercentGift"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Counts, GiftMeterTexts,
                         ::testing::Values(MeterCase{0, "16.7%"}, MeterCase{4, "83.3%"}, MeterCase{12, "87.5%"},
                                           MeterCase{37, "0%"}, MeterCase{42, "83.3%"}, MeterCase{50, "87.5%"}));

TEST_F(Gifts, TheLastStretchOfAPackRepeatsThePercentageComputedLast) {
    PlayPackOneFrom(50);
    game.store.SetInt("GiftN1", 44);
    game.WinLevel();
    EXPECT_EQ(game.TextOf("TextPercentGift"), "87.5%");
    game.Tap("BtnNext");
    game.Frames(1);
    game.Seconds(2);
    game.WinLevel();  // level 52: its gift
    ASSERT_TRUE(game.Shown("GiftOpen"));
    game.Seconds(kUntilCoins + kUntilReceived);
    game.Tap("BtnOkGift");
    EXPECT_EQ(game.TextOf("TextPercentGift"), "0%");
    for (int level = 53; level <= 60; ++level) {
        game.Tap("BtnNext");
        game.Frames(1);
        game.Seconds(2);
        game.WinLevel();
        EXPECT_EQ(game.TextOf("TextPercentGift"), "87.5%") << "level " << level;
    }
    EXPECT_EQ(game.SolvedCount(1), 60);
}

}  // namespace
}  // namespace tabby::testing
