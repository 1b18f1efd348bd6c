// Coins, the shop panel and rewarded videos with their cool-down.
#include <string>

#include "flow/ManagerCanvas.h"
#include "host/animator.h"
#include "host/remote_settings.h"
#include "host/wall_clock.h"
#include "tests/flow/game_scenario.h"
#include "wallet/ManagerShop.h"

namespace tabby::testing {
namespace {

constexpr double kCooldown = 120;  // the authored default

// Starts the game and enters play, so each test begins on a running level. The tests then press
// buttons by object name and steer the clock, the ads, the random picks and the remote settings
// through the scenario.
class Wallet : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        game.TapAndFade("BtnPlayNow");
        game.Seconds(2);
    }
    // Instance is looked up on every call, so after a scene reload the tests reach the current
    // controller and not a kept reference.
    ManagerShop& shop() { return *ManagerShop::Instance; }
    ManagerCanvas& screens() { return *ManagerCanvas::Instance; }
    // Reads inverted: BlurRewardVideo covers the offer, so the offer is open while that object is
    // inactive.
    bool offerOpen() { return !game.Find("BlurRewardVideo")->activeSelf(); }
    // A win runs the cool-down check.
    void WinAndGoOn() {
        game.WinLevel();
        game.Tap("BtnNext");
        game.Seconds(2);
    }
    // Levels 1 and 2 show their whole solution for free, so a hint there adds nothing.
    void PastTheIntroLevels() {
        WinAndGoOn();
        WinAndGoOn();
    }
    GameScenario game;
};

TEST_F(Wallet, AWatchedVideoAddsTwentyFiveAndClosesTheOffer) {
    EXPECT_FALSE(offerOpen()) << "authored closed until the first cool-down";
    game.clock.AdvanceSeconds(kCooldown + 1);
    game.WinLevel();
    EXPECT_TRUE(offerOpen());
    game.Tap("BtnNext");
    game.Seconds(2);

    game.Tap("BtnShop");
    game.Seconds(0.5);
    game.Tap("BtnRewardCoin");
    ASSERT_TRUE(game.ads.showing);
    game.ads.Reward();
    game.ads.Close();
    // The first check runs before any frame has passed, so the balance is still 300; one frame
    // later it is 300 + 25 = 325.
    EXPECT_EQ(game.Coins(), 300) << "the reward arrives a frame after the service reports it";
    game.Frames(1);
    EXPECT_EQ(game.Coins(), 325);
    EXPECT_EQ(game.TextOf("TextHint"), "325");
    EXPECT_TRUE(game.Shown("RewardPanel"));
    EXPECT_EQ(game.TextOf("TextReward"), "You got 25 coins");
    EXPECT_FALSE(offerOpen());

    game.Tap("BtnRewardCoin");  // the blocker takes the tap
    // Still the one showing from before, so the covered button started no second video.
    EXPECT_EQ(game.ads.shows, 1);
    game.Tap("BtnOkRecive");
    EXPECT_FALSE(game.Shown("RewardPanel"));
}

TEST_F(Wallet, AVideoClosedBeforeItsRewardGivesNothing) {
    game.clock.AdvanceSeconds(kCooldown + 1);
    WinAndGoOn();
    game.Tap("BtnShop");
    game.Seconds(0.5);
    game.Tap("BtnRewardCoin");
    game.ads.Close();
    // A reward shows up one frame after its report, so two frames are enough for a wrongly given
    // one to appear.
    game.Frames(2);
    EXPECT_EQ(game.Coins(), 300);
    EXPECT_TRUE(offerOpen()) << "the player may ask again";
}

TEST_F(Wallet, TheCoolDownMustBePassedStrictly) {
    game.clock.AdvanceSeconds(kCooldown);
    WinAndGoOn();
    EXPECT_FALSE(offerOpen()) << "exactly the cool-down does not pass";
    // One tick past the cool-down is enough. It also shows that the failed check before it did not
    // restart the wait, or this one would fail too.
    game.clock.Set(game.clock.NowTicks() + 1);
    game.WinLevel();
    EXPECT_TRUE(offerOpen());
    EXPECT_EQ(shop().seconds, 0);
}

TEST_F(Wallet, AClockSetBackHoldsTheOfferClosed) {
    // Taken before the clock moves, so that the exact end of the wait can be set below.
    std::int64_t begin = shop().currentBegin;
    game.clock.AdvanceSeconds(-3600);
    WinAndGoOn();
    EXPECT_LT(shop().seconds, 0);
    // Exactly the old reference time plus 120 seconds, which the strict check refuses. Had the
    // check at the set-back time moved the reference an hour back, the offer would open here.
    game.clock.Set(begin + static_cast<std::int64_t>(kCooldown) * kTicksPerSecond);
    WinAndGoOn();
    EXPECT_FALSE(offerOpen()) << "not past the reference time plus the cool-down yet";
    game.clock.AdvanceSeconds(1);
    game.WinLevel();
    EXPECT_TRUE(offerOpen());
}

TEST_F(Wallet, APassingCheckWithoutAVideoKeepsTheOfferClosedAndRestartsTheWait) {
    game.ads.ready = false;
    game.clock.AdvanceSeconds(kCooldown + 1);
    WinAndGoOn();
    EXPECT_FALSE(offerOpen());
    // The reference time moves on a passing check even though no video was ready and the offer
    // stayed closed.
    EXPECT_EQ(shop().currentBegin, game.clock.NowTicks());
    game.ads.ready = true;
    game.clock.AdvanceSeconds(kCooldown / 2);
    WinAndGoOn();
    EXPECT_FALSE(offerOpen()) << "a full cool-down from the passing check";
    // 60 + 61 = 121 seconds since the passing check, just over the 120 needed.
    game.clock.AdvanceSeconds(kCooldown / 2 + 1);
    game.WinLevel();
    EXPECT_TRUE(offerOpen());
}

TEST_F(Wallet, TheRemoteCoolDownReplacesTheDefaultAndFollowsUpdates) {
    EXPECT_EQ(shop().timerReward, kCooldown);
    game.remote.Set("timeReward", 10);
    // No frame runs between the two lines: the listener takes over the new value during Set.
    EXPECT_EQ(shop().timerReward, 10);
    // 11 seconds pass a cool-down of 10 but not the default 120, so the offer opens only if the
    // remote value is used.
    game.clock.AdvanceSeconds(11);
    game.WinLevel();
    EXPECT_TRUE(offerOpen());
}

TEST_F(Wallet, AReloadedSceneListensOnceAndTheOldControllerNoMore) {
    ASSERT_EQ(game.remote.listenerCount(), 1u);
    game.ReloadPlayScene();
    // The new controller has added its listener and the old one has removed its own; a leftover
    // would make this 2.
    EXPECT_EQ(game.remote.listenerCount(), 1u);
    game.remote.Set("timeReward", 30);
    EXPECT_EQ(shop().timerReward, 30);
}

TEST_F(Wallet, AHintAtFortyNineOpensTheShopAndCostsNothing) {
    PastTheIntroLevels();
    // One coin short of the price of 50. The balance is written straight to the store under the
    // key "Hint".
    game.store.SetInt("Hint", 49);
    game.Tap("BtnHint");
    EXPECT_TRUE(game.Shown("ShopPanel"));
    EXPECT_EQ(game.Coins(), 49);
    EXPECT_EQ(game.runtime.time().timeScale(), 0);
}

TEST_F(Wallet, AHintAtFiftyCostsFifty) {
    PastTheIntroLevels();
    game.store.SetInt("Hint", 50);
    game.Tap("BtnHint");
    EXPECT_FALSE(game.Shown("ShopPanel"));
    EXPECT_EQ(game.Coins(), 0);
    EXPECT_EQ(game.TextOf("TextHint"), "0");
}

TEST_F(Wallet, TheShopOpensAndClosesOnRealTimeWhileTheGameClockStands) {
    // Fixes the next random pick, so the opening variant is known: index 2 plays the state "Int2".
    game.random.Queue(2);
    game.Tap("BtnShop");
    ASSERT_TRUE(game.Shown("ShopPanel"));
    EXPECT_EQ(screens().indexRandomShop, 2);
    EXPECT_EQ(game.runtime.time().timeScale(), 0);
    Transform* frame = game.Find("ShopPanel")->transform()->GetChild(0);
    // Compared for equality near the end: with a time scale of 0 the frames add nothing to game
    // time, so even a double must match exactly, while the panel's animation still moves.
    double gameTime = game.runtime.time().time();
    game.Frames(2);
    EXPECT_EQ(screens().animShop->currentStateName(), "Int2");
    EXPECT_GT(frame->localPosition().y, 0) << "dropping in from above";
    game.Seconds(0.5);
    EXPECT_FLOAT_EQ(frame->localPosition().y, 0);

    // A different number is queued, so a second pick would show up as 3.
    game.random.Queue(3);
    screens().EnbShop();
    EXPECT_EQ(screens().indexRandomShop, 2) << "a second opening changes nothing";
    EXPECT_EQ(screens().animShop->GetInteger("Int"), 2);

    game.Tap("BtnOutShop");
    game.Frames(2);
    EXPECT_EQ(screens().animShop->currentStateName(), "Out");
    // The panel stays active while "Out" plays; it is hidden and the time scale returns to 1 only
    // once that has finished.
    EXPECT_TRUE(game.Shown("ShopPanel"));
    EXPECT_EQ(game.runtime.time().time(), gameTime) << "no game time passes while the shop is open";
    game.Seconds(0.4);
    EXPECT_FALSE(game.Shown("ShopPanel"));
    EXPECT_EQ(game.runtime.time().timeScale(), 1);
}

TEST_F(Wallet, EachOpeningVariantPlaysToRestWithTheClockStopped) {
    for (int variant = 1; variant <= 3; ++variant) {
        game.random.Queue(variant);
        game.Tap("BtnShop");
        game.Frames(2);
        EXPECT_EQ(screens().animShop->currentStateName(), "Int" + std::to_string(variant));
        Transform* frame = game.Find("ShopPanel")->transform()->GetChild(0);
        Vec3 start = frame->localPosition();
        Vec3 scale = frame->localScale();
        // Position and scale are both looked at, since a variant may move the frame or resize it;
        // one of them must be away from rest after two frames.
        EXPECT_FALSE(start.x == 0 && start.y == 0 && scale.x == 1) << "variant " << variant << " is under way";
        game.Seconds(0.5);
        EXPECT_EQ(frame->localPosition(), (Vec3{0, 0, 0})) << variant;
        EXPECT_EQ(frame->localScale(), (Vec3{1, 1, 1})) << variant;
        game.Back();
        game.Seconds(0.4);
        // The next variant needs a closed shop, because opening an open one changes nothing.
        ASSERT_FALSE(game.Shown("ShopPanel"));
    }
}

TEST_F(Wallet, TheBackKeyClosesTheShopAndThenTheRewardPanelFirst) {
    game.Tap("BtnPlusShop");
    game.Seconds(0.5);
    // Grants the reward directly, with no ad, to get the reward panel on top of the shop.
    shop().RewardVideoSuscess();
    game.Frames(1);
    EXPECT_EQ(game.Coins(), 325);
    game.Back();
    EXPECT_FALSE(game.Shown("RewardPanel")) << "the reward panel opened last";
    EXPECT_TRUE(game.Shown("ShopPanel"));
    game.Back();
    game.Seconds(0.4);
    EXPECT_FALSE(game.Shown("ShopPanel"));
}

// Does not use the fixture, because the options must be set before the scenario is built. 45
// differs from the usual 120, so the test shows that the authored value is the one kept.
TEST(WalletWithoutRemoteSettings, KeepsTheAuthoredCoolDown) {
    ScenarioOptions options;
    options.remoteSettings = false;
    options.screens.defaultTimerReward = 45;
    GameScenario game(options);
    game.Start();
    EXPECT_EQ(ManagerShop::Instance->timerReward, 45);
}

}  // namespace
}  // namespace tabby::testing
