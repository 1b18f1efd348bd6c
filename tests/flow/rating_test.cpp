// The rating prompt at star totals 15, 50 and 100, and the share and leaderboard buttons.
#include <algorithm>
#include <string>

#include "tests/flow/game_scenario.h"

namespace tabby::testing {
namespace {

// Plays a whole game through its buttons up to a win that reaches a star milestone, where the
// rating prompt opens in place of the win panel and either answer leads on to that panel. Progress
// and the stored answer go into the store before the start, and the deciding level is won
// afterwards. Events, opened pages and shares land in one list, game.outside, in the order they
// happen, so the tests check order by comparing positions in it.
class Rating : public ::testing::Test {
protected:
    // Stores counts whose next win (in pack 1) brings the star total to `total`.
    static void SetCountsBefore(GameScenario& game, int total) {
        // Pack 1 stops at 59 so that one of its 60 levels is left to win, and pack 2 takes the
        // rest: a total of 15 gives 14 and 0, and 100 gives 59 and 40.
        int first = std::min(total - 1, 59);
        game.store.SetInt("LevelN1", first);
        game.store.SetInt("LevelN2", total - 1 - first);
    }
    void PlayToStarTotal(int total, int ratting = 0) {
        game.store.SetInt("Ratting", ratting);
        SetCountsBefore(game, total);
        game.Start();
        game.TapAndFade("BtnPlayNow");
        game.Seconds(2);
        game.WinLevel();
    }
    // A missing entry gives outside.size(), which is past every real position, so it fails as the
    // smaller side of a comparison.
    std::size_t IndexOf(const std::string& entry) const {
        return static_cast<std::size_t>(std::find(game.outside.begin(), game.outside.end(), entry) - game.outside.begin());
    }
    GameScenario game;
};

TEST_F(Rating, IsOfferedAtTheMilestonesInsteadOfTheWinPanel) {
    for (int total : {50, 100}) {
        GameScenario other;
        SetCountsBefore(other, total);
        other.Start();
        other.TapAndFade("BtnPlayNow");
        other.Seconds(2);
        other.WinLevel();
        EXPECT_TRUE(other.Shown("RatingPrompt")) << total;
        EXPECT_FALSE(other.Shown("WinPanel")) << total;
        EXPECT_EQ(other.CountSound("win"), 0) << total;
    }
}

TEST_F(Rating, LaterKeepsTheOfferAndOpensTheWinPanelASecondLater) {
    PlayToStarTotal(15);
    ASSERT_TRUE(game.Shown("RatingPrompt"));
    EXPECT_EQ(game.store.GetInt("TopStar"), 15);
    game.Tap("BtnRateLater");
    EXPECT_FALSE(game.Shown("RatingPrompt"));
    // The checks at 0.9 s and 1.1 s after the tap bracket the one-second delay.
    game.Seconds(0.9);
    EXPECT_FALSE(game.Shown("WinPanel"));
    game.Seconds(0.2);
    EXPECT_TRUE(game.Shown("WinPanel"));
    EXPECT_EQ(game.CountSound("win"), 1);
    EXPECT_EQ(game.store.GetInt("Ratting"), 0);

    // A replay keeps the total at 15, so the prompt comes again.
    game.TapAndFade("BtnWinHome");
    game.TapAndFade("Level_1");
    game.Seconds(2);
    game.WinLevel();
    EXPECT_TRUE(game.Shown("RatingPrompt"));
}

TEST_F(Rating, AcceptSavesTheAnswerBeforeTheStorePageAndPostsInOrder) {
    PlayToStarTotal(15);
    // Stays -1 if the page never opens, so a missing call can't look like a saved answer.
    int rattingWhenOpened = -1;
    game.links.onOpen = [&] { rattingWhenOpened = game.store.GetInt("Ratting"); };
    // Taken just before the tap, so that flushes made by the start or the win don't count.
    int flushes = game.store.flushCount();
    game.Tap("BtnRateOk");
    EXPECT_EQ(rattingWhenOpened, 1) << "saved before the store page opens";
    EXPECT_GT(game.store.flushCount(), flushes);
    std::size_t ok = IndexOf("event:1_OkRate");
    std::size_t rate = IndexOf("event:1_BtnRating");
    std::size_t page = IndexOf("open:tabbytrail-store://details?id=com.tabbytrail.game");
    // Once the page is known to be in the list, the two comparisons below prove that all three
    // entries are there and in order.
    ASSERT_LT(page, game.outside.size());
    EXPECT_LT(ok, rate);
    EXPECT_LT(rate, page);
    EXPECT_FALSE(game.Shown("RatingPrompt"));
    game.Seconds(1.1);
    EXPECT_TRUE(game.Shown("WinPanel"));
}

TEST_F(Rating, IsNotOfferedOnceAccepted) {
    PlayToStarTotal(15, /*ratting=*/1);
    EXPECT_FALSE(game.Shown("RatingPrompt"));
    EXPECT_TRUE(game.Shown("WinPanel"));
}

TEST_F(Rating, TheBackKeyOnThePromptMeansLater) {
    PlayToStarTotal(15);
    game.Back();
    EXPECT_FALSE(game.Shown("RatingPrompt"));
    game.Seconds(1.1);
    EXPECT_TRUE(game.Shown("WinPanel"));
    EXPECT_EQ(game.store.GetInt("Ratting"), 0);
}

TEST_F(Rating, ShareAndLeaderboardPostTheirEvents) {
    game.Start();
    game.Tap("BtnSettings");  // sharing is in the settings
    game.Tap("BtnShare");
    game.Tap("BtnResume");
    game.Tap("BtnLeaderboard");
    EXPECT_LT(IndexOf("event:1_ShareFacebook"), IndexOf("share:https://store.tabbytrail.example/details?id=com.tabbytrail.game"));
    EXPECT_LT(IndexOf("event:1_LeaderBroad"), game.outside.size());
}

}  // namespace
}  // namespace tabby::testing
