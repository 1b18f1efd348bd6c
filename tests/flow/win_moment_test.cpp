// The win moment as a player meets it: the win panel slides up after the banner, coins fly
// from an opened gift or a video's reward to the counter, and finishing a pack or the whole
// game takes the win panel's place with its own panel or screen.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "board/Manager.h"
#include "common/level_numbering.h"
#include "flow/ManagerCanvas.h"
#include "host/ui_graphics.h"
#include "host/ui_rect.h"
#include "tests/flow/game_scenario.h"
#include "wallet/CoinFlight.h"
#include "wallet/ManagerShop.h"

namespace tabby::testing {
namespace {

class WinMoment : public ::testing::Test {
protected:
    // Starts with these solved counts and plays the level that play-now picks.
    void PlayNowFrom(std::vector<int> counts) {
        for (std::size_t k = 0; k < counts.size(); ++k) game.store.SetInt("LevelN" + std::to_string(k + 1), counts[k]);
        game.store.SetInt("Ratting", 1);  // no rating prompt in between
        game.Start();
        game.TapAndFade("BtnPlayNow");
        game.Seconds(2);
    }
    // Opens level `level` from its pack's list.
    void PlayFromList(int level) {
        game.store.SetInt("Ratting", 1);
        game.Start();
        game.TapAndFade("BtnMenu");
        game.TapAndFade("BtnPack" + std::to_string(PackOfLevel(level)));
        game.TapAndFade("Level_" + std::to_string(level));
        game.Seconds(2);
    }
    // Frames until `name` shows (at most `seconds`); the seconds it took.
    double Until(std::string_view name, double seconds = 5) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (game.Shown(name)) return frame / 60.0;
            game.Frames(1);
        }
        ADD_FAILURE() << name << " did not show";
        return seconds;
    }
    static Vec2 CanvasCentre(const GameObject* o) {
        const Rect r = o->GetComponent<UiRect>()->canvasRect();
        return r.min + r.size * 0.5f;
    }
    ManagerCanvas& screens() { return *ManagerCanvas::Instance; }
    CoinFlight& flight() { return *CoinFlight::Instance; }
    GameScenario game;
};

TEST_F(WinMoment, TheWinPanelSlidesUpOnceTheCatHasCelebrated) {
    PlayNowFrom({0});
    game.DragSolution();
    const double waited = Until("WinPanel");
    EXPECT_GE(waited, 1.2) << "the banner's time on the full board first";
    Transform* frame = screens().objWin->transform()->GetChild(0);
    const Image* cover = screens().objWin->GetComponent<Image>();
    game.Frames(1);
    EXPECT_LT(frame->localPosition().y, -500) << "it comes from below";
    EXPECT_LT(cover->color.a, 0.3f) << "while the board darkens";
    float lowest = frame->localPosition().y;
    float previous = lowest;
    bool rising = true;
    for (int i = 0; i < 15; ++i) {
        game.Frames(1);
        rising = rising && frame->localPosition().y >= previous;
        previous = frame->localPosition().y;
    }
    EXPECT_TRUE(rising);
    game.Seconds(0.5);
    EXPECT_NEAR(frame->localPosition().y, 0, 0.5f) << "and rests in its place";
    EXPECT_NEAR(cover->color.a, 0.55f, 0.01f);
}

TEST_F(WinMoment, AnOpenedGiftsCoinsFlyToTheCounter) {
    PlayNowFrom({5});
    game.DragSolution();
    Until("WinPanel");
    EXPECT_EQ(flight().CoinsInFlight(), 0) << "nothing flies before the gift opens";
    const Vec2 box = CanvasCentre(game.Find("GiftBox"));
    const Vec2 counter = CanvasCentre(game.Find("CoinIcon"));
    // The gift opens 0.6 s after the panel; follow the first coin from there.
    for (int frame = 0; frame < 60 && flight().CoinsInFlight() == 0; ++frame) game.Frames(1);
    ASSERT_GT(flight().CoinsInFlight(), 0) << "the coins leave as the gift opens";
    GameObject* coin = flight().coins.front()->gameObject();
    game.Frames(1);
    const Vec2 first = CanvasCentre(coin);
    EXPECT_LT(std::hypot(first.x - box.x, first.y - box.y), 150) << "from the gift";
    float counterScale = 1;
    Vec2 last = first;
    for (int frame = 0; frame < 120; ++frame) {
        if (coin->activeInHierarchy()) last = CanvasCentre(coin);
        counterScale = std::max(counterScale, game.Find("CoinIcon")->transform()->localScale().x);
        game.Frames(1);
    }
    EXPECT_LT(std::hypot(last.x - counter.x, last.y - counter.y), 80) << "to the counter";
    EXPECT_EQ(flight().CoinsInFlight(), 0);
    EXPECT_EQ(flight().Landed(), static_cast<int>(flight().coins.size())) << "every coin lands";
    EXPECT_GT(counterScale, 1.1f) << "the counter bumps as they land";
    EXPECT_FLOAT_EQ(game.Find("CoinIcon")->transform()->localScale().x, 1) << "and settles";
    EXPECT_EQ(game.TextOf("TextHint"), "400");
}

TEST_F(WinMoment, AVideosRewardFliesToTheCounterWhileTheShopStopsTheGameClock) {
    PlayNowFrom({0});
    game.Tap("BtnShop");
    game.Seconds(0.5);
    game.clock.AdvanceSeconds(121);  // past the video's cool-down
    ManagerShop::Instance->CheckRewardVideo();
    game.Tap("BtnRewardCoin");
    ASSERT_TRUE(game.ads.showing);
    game.ads.Reward();
    game.ads.Close();
    game.Frames(2);
    ASSERT_TRUE(game.Shown("RewardPanel"));
    EXPECT_GT(flight().CoinsInFlight(), 0);
    game.Seconds(2);
    EXPECT_EQ(flight().Landed(), static_cast<int>(flight().coins.size())) << "on real time, with the clock stopped";
}

TEST_F(WinMoment, NothingFliesWhenTheCounterIsNotOnTheScreen) {
    game.Start();
    ASSERT_FALSE(game.Shown("CoinIcon"));
    flight().Fly(*game.Find("BtnPlayNow"));
    game.Frames(1);
    EXPECT_EQ(flight().CoinsInFlight(), 0);
}

struct Finish {
    const char* name;
    std::vector<int> counts;  // before the win; play-now picks the level
    const char* shown;        // what takes the win panel's place
    const char* text;         // on the pack-complete panel
    const char* next;         // its continue button's word
    const char* afterBack;    // the title of the level the back key starts, or the list it opens
};
void PrintTo(const Finish& f, std::ostream* out) { *out << f.name; }

class FinishedByTheWin : public WinMoment, public ::testing::WithParamInterface<Finish> {};

TEST_P(FinishedByTheWin, TakesTheWinPanelsPlaceAndTheBackKeyGoesOn) {
    const Finish& f = GetParam();
    PlayNowFrom(f.counts);
    game.DragSolution();
    Until(f.shown);
    game.Seconds(0.5);
    EXPECT_FALSE(game.Shown("WinPanel"));
    for (const char* other : {"PackCompletePanel", "GameComplete"}) {
        if (std::string(other) != f.shown) {
            EXPECT_FALSE(game.Shown(other)) << other;
        }
    }
    if (std::string(f.shown) == "PackCompletePanel") {
        EXPECT_EQ(game.TextOf("TextPackComplete"), f.text);
        EXPECT_EQ(screens().textPackNext->text, f.next);
    }
    game.Back();
    game.Seconds(2);
    EXPECT_FALSE(game.Shown(f.shown));
    if (std::string(f.afterBack).rfind("LevelList", 0) == 0) {
        EXPECT_TRUE(game.Shown(f.afterBack));
        EXPECT_FALSE(game.Shown("GamePlay"));
    } else {
        EXPECT_TRUE(game.Shown("GamePlay"));
        EXPECT_EQ(game.TextOf("TextLevelName"), f.afterBack);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Wins, FinishedByTheWin,
    ::testing::Values(
        Finish{"PackOne", {59}, "PackCompletePanel", "Exercise: all 60 levels solved", "Play Beginner", "Beginner 1"},
        Finish{"PackThree", {60, 60, 59}, "PackCompletePanel", "Advanced: all 60 levels solved", "Play Master", "Master 1"},
        Finish{"TheGameAtTheLastLevel", {60, 60, 60, 59}, "GameComplete", "", "", "LevelList4"},
        Finish{"TheGameInPackOne", {59, 60, 60, 60}, "GameComplete", "", "", "LevelList1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinMoment, TheLastPacksFinishWithOthersOpenLeadsToTheLevelList) {
    game.store.SetInt("LevelN4", 59);
    PlayFromList(240);
    game.DragSolution();
    Until("PackCompletePanel");
    EXPECT_EQ(game.TextOf("TextPackComplete"), "Master: all 60 levels solved");
    EXPECT_EQ(screens().textPackNext->text, "Levels");
    game.Tap("BtnPackNext");
    game.Seconds(2);
    EXPECT_TRUE(game.Shown("LevelList4"));
}

// A star total of 100 with the rating not given: the prompt comes first, and the pack's own
// panel after the answer, where the win panel would have come.
TEST_F(WinMoment, AFinishedPackWaitsForTheRatingPrompt) {
    game.store.SetInt("LevelN1", 59);
    game.store.SetInt("LevelN2", 40);
    game.Start();
    game.TapAndFade("BtnPlayNow");
    game.Seconds(2);
    game.DragSolution();
    Until("RatingPrompt");
    EXPECT_FALSE(game.Shown("PackCompletePanel"));
    game.Tap("BtnRateLater");
    Until("PackCompletePanel");
    EXPECT_FALSE(game.Shown("WinPanel"));
}

TEST_F(WinMoment, ThePackCompletePanelsHomeButtonLeadsToTheLevelList) {
    PlayNowFrom({59});
    game.DragSolution();
    Until("PackCompletePanel");
    game.Seconds(0.5);
    game.TapAndFade("BtnPackHome");
    game.Seconds(1);
    EXPECT_TRUE(game.Shown("LevelList1"));
    EXPECT_FALSE(game.Shown("PackCompletePanel"));
    EXPECT_FALSE(game.Shown("GamePlay"));
}

TEST_F(WinMoment, AReplayOfAFinishedPacksLastLevelIsAPlainWin) {
    game.store.SetInt("LevelN1", 60);
    PlayFromList(60);
    game.DragSolution();
    Until("WinPanel");
    EXPECT_FALSE(game.Shown("PackCompletePanel"));
}

}  // namespace
}  // namespace tabby::testing
