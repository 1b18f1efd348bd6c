// What the board relies on from the other controllers: the music switch on the play screen,
// the cat-move sounds, the coin counter and the shop, the offer's cool-down, the level title
// and the record of a win.

#include "audio/ManagerMusic.h"
#include "host/animator.h"
#include "host/camera.h"
#include "host/ui_graphics.h"
#include "services/API.h"
#include "tests/board/board_fixture.h"
#include "tests/services/services_doubles.h"
#include "wallet/ManagerShop.h"

namespace tabby::testing {
namespace {

// Tests bring the scene up through Start, act on it through the canvas, the shop or a Drag, and
// read the outcome from the store and the audio records. Played lists what sounded since the last
// ClearRecords, so a test clears before the slide it measures.
class ControllersTest : public BoardTest {
protected:
    std::vector<std::string> Played() { return audio.played(); }
    bool Playing(const char* clip) { return audio.IsClipPlaying(clip); }
};

TEST_F(ControllersTest, ThePlayScreenSwitchesBetweenMenuAndPlayMusic) {
    Start({Square(1), Square(2)});  // Start shows the play screen
    EXPECT_EQ(store.GetInt("Music"), 1) << "created on first start";
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_FALSE(Playing("menu_music"));
    EXPECT_TRUE(Playing("play_music"));

    // Loading level 1 shows its intro, which gives the check below something to see hidden.
    Load(1);
    // Level 121 belongs to the levels with the wider camera, so 6.0 further down has to come from
    // leaving the play screen.
    canvas().indexLevel = 121;
    canvas().EnbCameraSize();
    canvas().objGamePlay->SetActive(false);
    EXPECT_TRUE(Playing("menu_music"));
    EXPECT_FALSE(Playing("play_music"));
    EXPECT_FALSE(canvas().objIntroLevel1->activeSelf()) << "leaving play hides the intro";
    EXPECT_FLOAT_EQ(canvas().mainCamera->orthographicSize, 6.0f);

    // The setting changes after the start and the screen is switched both ways, so neither clip
    // may start from a setting read earlier.
    store.SetInt("Music", 0);
    audio.ClearRecords();
    canvas().objGamePlay->SetActive(true);
    canvas().objGamePlay->SetActive(false);
    for (const std::string& clip : Played()) ADD_FAILURE() << "played " << clip << " with music off";
}

TEST_F(ControllersTest, CatMoveSoundsTakeTurnsAndStayQuietWithSoundOff) {
    Start({Square(1), Square(2), Corridor(3)});
    Load(3);
    audio.ClearRecords();
    // Touching the start cell is silent; the five moves after it sound, steps back included. The
    // slide stops short of (4, 5), since filling the corridor would win the level.
    Drag({At(4, 1), At(4, 2), At(4, 3), At(4, 4), At(4, 3), At(4, 2)});
    EXPECT_EQ(Played(), (std::vector<std::string>{"cat_move_2", "cat_move_3", "cat_move_1", "cat_move_2", "cat_move_3"}));

    ManagerMusic::Instance->isSound = false;
    audio.ClearRecords();
    Drag({At(4, 2), At(4, 3)});
    EXPECT_TRUE(Played().empty());
    ManagerMusic::Instance->isSound = true;
    // The last clip heard was cat_move_3, so cat_move_1 follows. Had the quiet move used up a
    // turn, this would be cat_move_2.
    Drag({At(4, 3), At(4, 4)});
    EXPECT_EQ(Played(), std::vector<std::string>{"cat_move_1"}) << "the turn did not move while quiet";
}

TEST_F(ControllersTest, SoundOffAtStartIsReadFromTheStore) {
    // Stored before Start, because the setting is picked up there. With 2, a test for zero instead
    // of one would leave the sound on and fail here.
    store.SetInt("Sound", 2);  // anything but 1 is off
    Start({Square(1), Square(2), Corridor(3)});
    Load(3);
    audio.ClearRecords();
    Drag({At(4, 1), At(4, 2)});
    EXPECT_TRUE(Played().empty());
}

TEST_F(ControllersTest, TheShopOpensOnceStoppingTheClock) {
    Start({Square(1)});
    // Queued after Start, so the skin draw cannot take them. The 3 is for the first opening; the 1
    // is left waiting and would show up in indexRandomShop if the second opening drew again.
    random.Queue(3);
    random.Queue(1);
    canvas().EnbShop();
    EXPECT_EQ(canvas().indexRandomShop, 3);
    EXPECT_EQ(canvas().animShop->GetInteger("Int"), 3);
    EXPECT_FLOAT_EQ(runtime.time().timeScale(), 0);
    // 0.5 is neither stopped nor normal speed, so a second opening that touched the clock would be
    // noticed.
    runtime.time().SetTimeScale(0.5f);
    canvas().EnbShop();
    EXPECT_EQ(canvas().indexRandomShop, 3) << "a second opening draws nothing";
    EXPECT_FLOAT_EQ(runtime.time().timeScale(), 0.5f);
}

TEST_F(ControllersTest, TheCounterIsStoredAndShown) {
    Start({Square(1)});
    // SetTextHint takes coins away and SetTextHintPlus adds them: the counter starts at 300, drops
    // to 250, then rises to 350.
    canvas().SetTextHint(50);
    EXPECT_EQ(store.GetInt("Hint"), 250);
    canvas().SetTextHintPlus(100);
    EXPECT_EQ(store.GetInt("Hint"), 350);
    EXPECT_EQ(canvas().textHint->text, "350");
    store.DeleteKey("Hint");
    canvas().SetTextHintPlus(25);
    EXPECT_EQ(store.GetInt("Hint"), 25) << "a missing counter starts from 0";
}

class OfferTest : public ControllersTest {
protected:
    void SetUp() override {
        // Registered before Start, so the scene comes up with this service in place.
        runtime.services().Provide<AdvertisingService>(&ads);
        Start({Square(1)});
        shop = canvas().managerShop;
        // A cool-down of 60 s fixes the boundary the tests step over: 60 stays closed, 61 passes.
        shop->timerReward = 60;
    }
    // The runtime's teardown still reaches for the service; it must not find this one gone.
    void TearDown() override { runtime.services().Provide<AdvertisingService>(nullptr); }
    // The blur covers the offer, so the offer is open when the cover is off.
    bool OfferOpen() const { return !shop->blurRewardVideo->activeSelf(); }

    // Members of a derived fixture are destroyed before the base's, which is why TearDown has to
    // unregister this one.
    SteppedAdvertising ads;
    ManagerShop* shop = nullptr;
};

TEST_F(OfferTest, OpensOnlyWhenMoreThanTheCoolDownHasPassedAndAVideoIsReady) {
    ads.ready = true;
    ASSERT_FALSE(OfferOpen());
    clock.AdvanceSeconds(60);
    shop->CheckRewardVideo();
    EXPECT_FALSE(OfferOpen()) << "exactly the cool-down does not pass";
    // One more second makes 61 in all. This opens only if the failed check at 60 left currentBegin
    // alone; a restart there would leave 1 s elapsed.
    clock.AdvanceSeconds(1);
    shop->CheckRewardVideo();
    EXPECT_TRUE(OfferOpen());
    EXPECT_EQ(shop->seconds, 0);
    EXPECT_EQ(shop->currentBegin, clock.NowTicks());
}

TEST_F(OfferTest, APassingCheckWithoutAVideoKeepsItClosedAndRestartsTheCoolDown) {
    // No video is ready yet, so the check passes on time alone and still moves currentBegin to
    // now.
    clock.AdvanceSeconds(61);
    shop->CheckRewardVideo();
    EXPECT_FALSE(OfferOpen());
    EXPECT_EQ(shop->currentBegin, clock.NowTicks());
    ads.ready = true;
    // Elapsed time is 30 s from the restart. Counted from the first start it would be 91 s, and
    // the offer would open.
    clock.AdvanceSeconds(30);
    shop->CheckRewardVideo();
    EXPECT_FALSE(OfferOpen()) << "the next check waits a full cool-down";
    EXPECT_DOUBLE_EQ(shop->seconds, 30);
}

TEST_F(OfferTest, AClockSetBackHoldsTheOfferClosed) {
    ads.ready = true;
    clock.AdvanceSeconds(-3600);
    shop->CheckRewardVideo();
    EXPECT_FALSE(OfferOpen());
    EXPECT_LT(shop->seconds, 0);
    // The check at -3600 s must not have moved currentBegin: going forward 3661 s then lands 61 s
    // after the original start.
    clock.AdvanceSeconds(3600 + 61);
    shop->CheckRewardVideo();
    EXPECT_TRUE(OfferOpen());
}

TEST_F(ControllersTest, TitlesNameThePackAndTheNumberInIt) {
    Start({Square(1)});
    struct Case {
        int level;
        const char* title;
    };
    // Packs hold 60 levels: 67 - 60 gives Beginner 7, 124 - 120 gives Advanced 4. Levels 60 and
    // 240 pin the upper edge, where the number is 60 and not 0 of the next pack.
    for (const Case& c : {Case{1, "Exercise 1"}, Case{60, "Exercise 60"}, Case{67, "Beginner 7"}, Case{124, "Advanced 4"},
                          Case{240, "Master 60"}}) {
        canvas().SetTextGamePlay(c.level);
        EXPECT_EQ(canvas().namelevelGamePlaytext->text, c.title);
    }
    canvas().SetTextGamePlay(241);
    EXPECT_EQ(canvas().namelevelGamePlaytext->text, "Master 60") << "beyond the last level the title stays";
}

TEST_F(ControllersTest, AWinRecordsTheLevelOnlyWhenItRaisesThePacksCount) {
    Start({Square(1)});
    store.SetInt("LevelN2", 10);
    // 65 - 60 = 5 is below the stored 10, so the count stays, yet the win still locks the board.
    canvas().indexLevel = 65;  // Beginner 5
    canvas().WinPanel();
    EXPECT_EQ(store.GetInt("LevelN2"), 10);
    EXPECT_TRUE(canvas().lockControl);
    // 71 - 60 = 11 exceeds 10 and is stored under the second pack's key; the first pack's count
    // must not move.
    canvas().indexLevel = 71;  // Beginner 11
    canvas().WinPanel();
    EXPECT_EQ(store.GetInt("LevelN2"), 11);
    EXPECT_EQ(store.GetInt("LevelN1"), 0);
}

}  // namespace
}  // namespace tabby::testing
