/*
 * Checks the rules that turn solved counts and level numbers into what the screens show: the next
 * level, its title and label, the list page, what a win finishes, the camera size and the gift
 * meter. Most tests loop over a table and stream the input or a row name into the failure message.
 * Everything is called with plain values, with no fixture, scene or store, so the tests share no
 * state. Level numbers run from 1 to 240 over four packs of 60, while counts and gift levels are
 * within one pack.
 */
#include "flow/level_rules.h"

#include <gtest/gtest.h>

#include "flow/gift_meter.h"

namespace tabby {
namespace {

// The result is 60 for each full pack before the first unfinished one, plus that pack's count,
// plus one: {60, 60, 3, 0} gives 120 + 3 + 1 = 124. A later full pack changes nothing, and with
// all four full the level stays at 240 instead of running on to 241.
TEST(PlayNow, PicksTheFirstUnsolvedLevelOfTheFirstUnfinishedPack) {
    struct Case {
        SolvedCounts counts;
        int level;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 1},
        {{5, 60, 0, 0}, 6},
        {{60, 0, 0, 0}, 61},
        {{60, 60, 3, 0}, 124},
        {{60, 60, 60, 59}, 240},
        {{60, 60, 60, 60}, 240},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayNowLevel(c.counts), c.level) << c.counts[0] << "," << c.counts[1] << "," << c.counts[2] << "," << c.counts[3];
    }
}

// Level 124 is 2 * 60 + 4, so number 4 of the third pack. 60 and 61 sit on either side of a pack
// boundary, and 241 has no title, so a caller has to handle the empty result.
TEST(LevelTitle, NamesThePackAndTheNumberWithinIt) {
    EXPECT_EQ(LevelTitle(1), "Exercise 1");
    EXPECT_EQ(LevelTitle(60), "Exercise 60");
    EXPECT_EQ(LevelTitle(61), "Beginner 1");
    EXPECT_EQ(LevelTitle(67), "Beginner 7");
    EXPECT_EQ(LevelTitle(124), "Advanced 4");
    EXPECT_EQ(LevelTitle(181), "Master 1");
    EXPECT_EQ(LevelTitle(240), "Master 60");
    EXPECT_FALSE(LevelTitle(241).has_value());
}

TEST(LevelLabel, HasTwoDigits) {
    EXPECT_EQ(LevelLabel(1), "01");
    EXPECT_EQ(LevelLabel(9), "09");
    EXPECT_EQ(LevelLabel(10), "10");
    EXPECT_EQ(LevelLabel(60), "60");
}

// A page holds 20 levels, so the page is count / 20: with 19 solved the next level is 20, on page
// 0, and with 20 it is 21, on page 1. A full count of 60 would give 3 and is held at the last
// page, 2.
TEST(ProgressPage, OpensThePageOfTheNextLevel) {
    const std::pair<int, int> cases[] = {{0, 0}, {19, 0}, {20, 1}, {39, 1}, {40, 2}, {60, 2}, {-3, 0}};
    for (auto [count, page] : cases) EXPECT_EQ(ProgressPage(count), page) << count;
    EXPECT_FALSE(ProgressPage(61).has_value());
}

// Only a change from before to after can finish something, so a replay, with equal counts,
// finishes nothing. When the win fills the last open pack the result is Game rather than Pack,
// whichever pack that is, and `pack` still names the one just filled.
TEST(FinishOfWin, APacksFirstFullCountFinishesItAndTheLastOneTheGame) {
    struct Case {
        const char* name;
        SolvedCounts before, after;
        WinFinish what;
        int pack;
    };
    const Case cases[] = {
        {"an ordinary win", {5, 0, 0, 0}, {6, 0, 0, 0}, WinFinish::Nothing, 0},
        {"a replay", {10, 0, 0, 0}, {10, 0, 0, 0}, WinFinish::Nothing, 0},
        {"pack one's last level", {59, 0, 0, 0}, {60, 0, 0, 0}, WinFinish::Pack, 1},
        {"pack three's, the others open", {12, 60, 59, 0}, {12, 60, 60, 0}, WinFinish::Pack, 3},
        {"a replay of a finished pack's last level", {60, 0, 0, 0}, {60, 0, 0, 0}, WinFinish::Nothing, 0},
        {"the game at level 240", {60, 60, 60, 59}, {60, 60, 60, 60}, WinFinish::Game, 4},
        {"the game in pack one, the others done before", {59, 60, 60, 60}, {60, 60, 60, 60}, WinFinish::Game, 1},
        {"all solved already", {60, 60, 60, 60}, {60, 60, 60, 60}, WinFinish::Nothing, 0},
    };
    for (const Case& c : cases) {
        const FinishedByWin got = FinishOfWin(c.before, c.after);
        EXPECT_EQ(got.what, c.what) << c.name;
        EXPECT_EQ(got.pack, c.pack) << c.name;
    }
}

TEST(CameraSize, LargerForTheLastTwoPacks) {
    EXPECT_EQ(CameraSizeForLevel(120), 6.0f);
    EXPECT_EQ(CameraSizeForLevel(121), 6.8f);
    EXPECT_EQ(CameraSizeForLevel(240), 6.8f);
}

// The fraction is the way from the last gift to the next. Count 10 lies between the gifts of 6 and
// 14, so (10 - 6) / 8 = 50%; count 43 lies between 38 and 44, so 5 / 6 = 83.3%. A whole percentage
// is written without a decimal.
TEST(GiftMeter, TextsAlongAPack) {
    const std::pair<int, const char*> cases[] = {
        {0, "0%"},     {1, "16.7%"},  {2, "33.3%"},  {3, "50%"},    {4, "66.7%"}, {5, "83.3%"},
        {6, "0%"},     {7, "12.5%"},  {10, "50%"},   {13, "87.5%"}, {14, "0%"},   {21, "87.5%"},
        {22, "0%"},    {30, "0%"},    {37, "87.5%"}, {38, "0%"},    {43, "83.3%"}, {44, "0%"},
        {46, "25%"},   {51, "87.5%"},
    };
    for (auto [count, text] : cases) {
        auto fraction = GiftMeterFraction(count);
        ASSERT_TRUE(fraction.has_value()) << count;
        EXPECT_EQ(PercentText(GiftMeterPercent(*fraction)), text) << count;
    }
    for (int count = 52; count <= 60; ++count) EXPECT_FALSE(GiftMeterFraction(count).has_value()) << count;
}

TEST(GiftMeter, StepsCountTheLevelsSinceTheLastGiftOfTheGap) {
    const struct {
        int count, done, of;
    } cases[] = {{0, 0, 6}, {2, 2, 6}, {5, 5, 6}, {6, 0, 8}, {13, 7, 8}, {38, 0, 6}, {43, 5, 6}, {44, 0, 8}, {51, 7, 8}};
    for (const auto& c : cases) {
        const auto steps = GiftMeterSteps(c.count);
        ASSERT_TRUE(steps.has_value()) << c.count;
        EXPECT_EQ(steps->done, c.done) << c.count;
        EXPECT_EQ(steps->of, c.of) << c.count;
        EXPECT_LE(steps->of, kLongestGiftGap);
    }
    EXPECT_FALSE(GiftMeterSteps(52).has_value()) << "from the last gift on, all are opened";
    EXPECT_FALSE(GiftMeterSteps(60).has_value());
}

// The tie at 62.5 goes down to 62 and the one at 187.5 up to 188, both even; rounding halves
// upward would give 6.3 in the first case.
TEST(GiftMeter, PercentRoundsHalvesToEven) {
    // 1/16 and 3/16 are exact in binary: 62.5 and 187.5 tenths of a percent.
    EXPECT_EQ(GiftMeterPercent(1.0f / 16), 6.2f);
    EXPECT_EQ(GiftMeterPercent(3.0f / 16), 18.8f);
    EXPECT_EQ(GiftMeterPercent(1.0f / 6), 16.7f);
}

// The gaps are not all equal, which the two negative checks pin down: steps of eight onward from
// 38 would land on 46 and 54, but the gifts are at 44 and 52.
TEST(GiftLevels, AreTheSevenFixedLevels) {
    int count = 0;
    for (int j = 1; j <= 60; ++j) count += IsGiftLevel(j) ? 1 : 0;
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(IsGiftLevel(44));
    EXPECT_TRUE(IsGiftLevel(52));
    EXPECT_FALSE(IsGiftLevel(46));
    EXPECT_FALSE(IsGiftLevel(54));
}

}  // namespace
}  // namespace tabby
