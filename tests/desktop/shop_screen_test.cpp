// The shop's rewarded-video offer as a player sees it: the wait written out while the offer
// is closed, and a video that hides the shop and takes the back key for itself.

#include <string>

#include "platform/local/rewarded_video_simulator.h"
#include "tests/desktop/game_screens_fixture.h"
#include "wallet/ManagerShop.h"

namespace tabby {
namespace {

constexpr Rgb kFlatGrey{0x5E, 0x5B, 0x58};  // what the old blocker gave over the coral button

class ShopScreen : public GameScreens {
protected:
    void OpenShop() {
        PlayNow();
        Tap("BtnShop", 1.5);
        ASSERT_TRUE(Shown("ShopPanel"));
    }
    std::string TextOf(std::string_view name) const { return Find(name)->GetComponent<Text>()->text; }
};

TEST_F(ShopScreen, AClosedOfferShowsItsButtonGreyedWithTheWaitCountingDown) {
    OpenShop();
    ASSERT_TRUE(Shown("BlurRewardVideo")) << "the offer waits for its first cool-down";
    const float cooldown = ManagerShop::Instance->timerReward;
    ASSERT_EQ(cooldown, 120) << "the authored cool-down";
    EXPECT_EQ(TextOf("TextNextVideo"), "Next video in 2:00");
    Capture();
    EXPECT_GT(TextInk("TextNextVideo"), 0.02) << "the wait is written";
    EXPECT_LT(ShareNearInElement("BtnRewardCoin", kFlatGrey, 0.15f, 20), 0.2) << "no flat grey square";
    EXPECT_LT(ShareNearInElement("BtnRewardCoin", kCoral, 0.15f, 20), 0.05) << "the button is greyed out";

    clock_.AdvanceSeconds(15);
    player_->Seconds(0.2);
    EXPECT_EQ(TextOf("TextNextVideo"), "Next video in 1:45");

    // At the end of the wait the open shop offers the video at once.
    clock_.AdvanceSeconds(cooldown);
    player_->Seconds(0.2);
    EXPECT_FALSE(Shown("BlurRewardVideo"));
    Capture();
    EXPECT_GT(ShareNearInElement("BtnRewardCoin", kCoral, 0.15f, 30), 0.2) << "the button in its own colours again";
}

TEST_F(ShopScreen, AVideoCoversTheShopAndBackClosesTheVideoOnly) {
    OpenShop();
    clock_.AdvanceSeconds(ManagerShop::Instance->timerReward + 1);
    player_->Seconds(0.2);
    ASSERT_FALSE(Shown("BlurRewardVideo"));
    Tap("BtnRewardCoin", 1);
    RewardedVideoSimulator& video = local_->video();
    ASSERT_TRUE(video.isShowing());
    Capture();
    // Nothing of the shop shows through: where its title and offer are, only the video's dark screen.
    for (const char* name : {"ShopPanel/Frame/Title", "ShopPanel/Frame/Offer", "BtnOutShop"}) {
        EXPECT_GT(ShareNearInElement(name, {0x14, 0x12, 0x1A}, 0, 6), 0.98) << name;
    }
    player_->PressKey(SDL_SCANCODE_ESCAPE);
    player_->Seconds(0.5);
    EXPECT_FALSE(video.isShowing()) << "back skips the video";
    EXPECT_TRUE(Shown("ShopPanel")) << "and leaves the shop open";
    EXPECT_EQ(store_.GetInt("Hint"), 300) << "a skipped video pays nothing";
    player_->PressKey(SDL_SCANCODE_ESCAPE);
    player_->Seconds(1);
    EXPECT_FALSE(Shown("ShopPanel")) << "the next back closes the shop";
}

}  // namespace
}  // namespace tabby
