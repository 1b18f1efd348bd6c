// Moving between the screens, the back key, pause, reload, leaving play, quitting and loading.
#include "board/Manager.h"
#include "flow/ManagerBack.h"
#include "flow/ManagerCanvas.h"
#include "flow/Perfect.h"
#include "host/camera.h"
#include "host/ui_graphics.h"
#include "tests/flow/game_scenario.h"

namespace tabby::testing {
namespace {

class Navigation : public ::testing::Test {
protected:
    void SetUp() override { game.Start(); }
    ManagerCanvas& screens() { return *ManagerCanvas::Instance; }
    float timeScale() { return game.runtime.time().timeScale(); }
    // The two seconds after the fade let the Go banner finish before a test touches the board.
    void PlayNow() {
        game.TapAndFade("BtnPlayNow");
        game.Seconds(2);
    }
    GameScenario game;
};

// Back on the start screen must not quit by itself: the first press asks, the second takes the
// question back.
TEST_F(Navigation, BackOnTheStartScreenOpensTheLeavePromptAndBackAgainClosesIt) {
    game.Back();
    EXPECT_TRUE(game.Shown("LeavePrompt"));
    game.Back();
    EXPECT_FALSE(game.Shown("LeavePrompt"));
    EXPECT_TRUE(game.Shown("StartScreen"));
    EXPECT_FALSE(game.runtime.quitRequested());
}

// Quitting is a request recorded by the runtime, so the test can read it after the tap.
TEST_F(Navigation, TheLeaveButtonEndsTheProgram) {
    game.Back();
    game.Tap("BtnLeave");
    EXPECT_TRUE(game.runtime.quitRequested());
}

// The back key waits for the fade: pressed in its first half it would act on the screen
// being left, in its second half on panels of that screen still in the list.
TEST_F(Navigation, BackDoesNothingWhileAFadeRuns) {
    // 0.1 s falls in the fade's first half and 0.4 s in its second. Each pass needs a scenario of
    // its own, since the first one ends with the play screen open and paused.
    for (double into : {0.1, 0.4}) {
        GameScenario other;
        other.Start();
        other.Tap("BtnPlayNow");
        other.Seconds(into);
        other.Back();
        other.Seconds(1);
        EXPECT_FALSE(other.Shown("LeavePrompt")) << into;
        EXPECT_FALSE(other.Shown("PausePanel")) << into;
        ASSERT_TRUE(other.Shown("GamePlay")) << into;
        other.Back();
        EXPECT_TRUE(other.Shown("PausePanel")) << "once the fade is over, back pauses the level";
        EXPECT_FALSE(other.Shown("LeavePrompt")) << into;
    }
}

TEST_F(Navigation, BackStepsFromTheListsToThePackMenuAndToTheStartScreen) {
    game.TapAndFade("BtnMenu");
    game.TapAndFade("BtnPack4");
    game.Back();
    game.Seconds(0.6);
    EXPECT_TRUE(game.Shown("PackMenu"));
    EXPECT_FALSE(game.Shown("LevelSelect"));
    // activeSelf is the object's own flag, whatever its parents do, so this shows that the list
    // itself was switched off and not merely hidden along with a parent.
    EXPECT_FALSE(game.Find("LevelList4")->activeSelf());
    game.Back();
    game.Seconds(0.6);
    EXPECT_TRUE(game.Shown("StartScreen"));
    EXPECT_FALSE(game.Shown("PackMenu"));
    EXPECT_EQ(game.CountSound("click"), 2) << "the two buttons click; the back key does not";
}

// The second request comes two frames into the first one's fade, and its pack replaces the first.
// List and title are both checked, because a mix of the two requests would put one pack's name
// over another's levels.
TEST_F(Navigation, TheLastPackAskedForBeforeTheFadeCoversIsTheOneShown) {
    game.TapAndFade("BtnMenu");
    screens().MenuPackGame(1);
    game.Frames(2);
    screens().MenuPackGame(3);
    game.Seconds(0.6);
    EXPECT_TRUE(game.Shown("LevelList3"));
    EXPECT_FALSE(game.Find("LevelList1")->activeSelf());
    EXPECT_EQ(game.TextOf("TextLevel"), "Advanced");
}

// The time scale drops to 0 with the tap or key itself, but the play content needs one more frame.
// Tests that press a button inside this panel therefore run a frame after pausing.
TEST_F(Navigation, BackDuringPlayPausesAndBackAgainResumes) {
    PlayNow();
    game.Back();
    EXPECT_TRUE(game.Shown("PausePanel"));
    EXPECT_EQ(timeScale(), 0);
    EXPECT_FALSE(game.Shown("PauseGamePlay")) << "the play content comes a frame later";
    game.Frames(1);
    EXPECT_TRUE(game.Shown("PauseGamePlay"));
    EXPECT_FALSE(game.Shown("PauseStartGame"));
    game.Back();
    EXPECT_FALSE(game.Shown("PausePanel"));
    EXPECT_TRUE(game.Shown("GamePlay"));
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(Navigation, PauseFromTheStartScreenShowsItsContentAtOnce) {
    game.Tap("BtnSettings");
    EXPECT_TRUE(game.Shown("PauseStartGame"));
    EXPECT_FALSE(game.Shown("PauseGamePlay"));
    game.Tap("BtnResume");
    EXPECT_FALSE(game.Shown("PausePanel"));
    EXPECT_EQ(timeScale(), 1);
}

// The pause panel opens last but lies under the prompt, so the prompt's button can still be
// tapped. Closing A has to take out A's own entry; dropping the last entry instead would remove B
// and leave back acting on a closed prompt.
TEST_F(Navigation, BackActsOnThePanelOpenedLastWhateverClosedInBetween) {
    screens().OpenLeave();                 // A
    game.Frames(1);
    screens().SetOpenPause(false);         // B, under the leave prompt
    game.Frames(1);
    game.Tap("BtnStay");                   // A closes by its button
    ASSERT_FALSE(game.Shown("LeavePrompt"));
    game.Back();
    EXPECT_FALSE(game.Shown("PausePanel")) << "back acted on B";
    EXPECT_TRUE(game.Shown("StartScreen"));
    // ObjCurrent held the start screen, A and B; A's button leaves the start screen and B, and
    // back then leaves the start screen alone.
    ASSERT_EQ(ManagerBack::Instance->ObjCurrent.size(), 1u);
    EXPECT_EQ(ManagerBack::Instance->ObjCurrent.back(), game.Find("StartScreen"));
}

TEST_F(Navigation, PauseStopsTheGameClockSoTheBannerWaits) {
    PlayNow();
    game.DragSolution();
    game.Tap("BtnPause");
    Perfect* banner = game.Find("Banner")->GetComponent<Perfect>();
    // Three seconds would be ample if the clock ran: after resuming, the banner is there within
    // 0.35 s and the win panel within another 1.3 s. indexKey still holds kGo from the level's
    // opening, so it tells whether the next banner has begun.
    game.Seconds(3);
    EXPECT_EQ(banner->indexKey, Perfect::kGo) << "the perfect banner waits while paused";
    EXPECT_FALSE(game.Shown("WinPanel"));
    game.Back();
    game.Seconds(0.35);
    EXPECT_EQ(banner->indexKey, Perfect::kPerfect);
    game.Seconds(1.3);
    EXPECT_TRUE(game.Shown("WinPanel"));
}

// Level 1 is won first so that the list has something new to show; the pause then happens on level
// 2.
TEST_F(Navigation, LeavingPlayFromPauseRunsTimeAgainAndShowsThePacksListRefreshed) {
    PlayNow();
    game.WinLevel();
    game.Tap("BtnNext");
    game.Frames(1);
    game.Tap("BtnPause");
    game.Frames(1);
    game.Tap("BtnHome");
    EXPECT_EQ(timeScale(), 1) << "before the fade starts";
    game.Seconds(0.6);
    EXPECT_FALSE(game.Shown("GamePlay"));
    EXPECT_FALSE(game.Shown("PausePanel"));
    EXPECT_TRUE(game.Shown("LevelList1"));
    EXPECT_EQ(game.TextOf("TextLevel"), "Exercise");
    // A level button's state is told by which of its children are active, and they are reached by
    // index: child 1 for solved, child 0 for current. Reordering the children breaks these checks.
    Transform* one = game.Find("Level_1")->transform();
    Transform* two = game.Find("Level_2")->transform();
    EXPECT_TRUE(one->GetChild(1)->gameObject()->activeSelf()) << "level 1 shows solved";
    EXPECT_FALSE(one->GetChild(3)->gameObject()->activeSelf());
    EXPECT_TRUE(two->GetChild(0)->gameObject()->activeSelf()) << "level 2 is the current one";
    EXPECT_FALSE(two->GetChild(3)->gameObject()->activeSelf());
    EXPECT_TRUE(game.audio.IsClipPlaying("menu_music"));
    EXPECT_FALSE(game.audio.IsClipPlaying("play_music"));
    EXPECT_FLOAT_EQ(screens().mainCamera->orthographicSize, 6.0f);
}

// Uses no fixture because the count has to be stored before the game starts, and the fixture's
// SetUp has already started it. Play now leads to pack 1, so the test goes home and through the
// pack menu to reach pack 3.
TEST(NavigationFromPause, LeavingPlayOpensTheListOnThePageOfTheNextLevel) {
    GameScenario game;
    game.store.SetInt("LevelN3", 44);
    game.Start();
    game.TapAndFade("BtnPlayNow");  // packs 1 and 2 unfinished: level 1
    game.TapAndFade("BtnPause");
    game.Frames(1);
    game.TapAndFade("BtnHome");
    game.TapAndFade("BtnBackLevel");
    game.TapAndFade("BtnPack3");
    // With 44 solved in pack 3 the next level is its 45th, which is 120 + 45 = 165. Its page is 44
    // / 20 = 2, so the content rests at -2 * 1080 = -2160.
    game.TapAndFade("Level_165");
    game.Seconds(1);
    game.Tap("BtnPause");
    game.Seconds(1);
    game.Tap("BtnHome");
    game.Seconds(0.6);
    EXPECT_EQ(game.runtime.time().timeScale(), 1);
    ASSERT_TRUE(game.Shown("LevelList3"));
    EXPECT_EQ(game.TextOf("TextLevel"), "Advanced");
    EXPECT_FLOAT_EQ(game.Find("Content3")->transform()->localPosition().x, -2160) << "page 2 holds level 45";
}

TEST_F(Navigation, ReloadRestartsTheLevelButNotRightAfterAWin) {
    PlayNow();
    game.DragMoves(2);
    ASSERT_EQ(Manager::Instance->BtnGrid.size(), 3u);
    game.Tap("BtnReload");
    EXPECT_EQ(Manager::Instance->BtnGrid.size(), 1u) << "back to the start cell";
    Perfect* banner = game.Find("Banner")->GetComponent<Perfect>();
    // The key still holds kGo from the level's opening. Without this reset the check after the
    // delay would pass even if the reload brought no banner. The waits of 0.45 s and 0.1 s then
    // straddle the half second.
    banner->indexKey = 0;
    game.Seconds(0.45);
    EXPECT_EQ(banner->indexKey, 0);
    game.Seconds(0.1);
    EXPECT_EQ(banner->indexKey, Perfect::kGo) << "the go banner 0.5 s after the reload";

    game.Seconds(2);
    game.DragSolution();
    // A rebuilt level would be a different object, so comparing pointers shows whether the reload
    // was ignored. The tap comes between the solving drag and the win panel, while control is
    // locked.
    GameObject* live = Manager::Instance->transParrentLevel->GetChild(0)->gameObject();
    game.Tap("BtnReload");
    EXPECT_EQ(Manager::Instance->transParrentLevel->GetChild(0)->gameObject(), live) << "no rebuild after a win";
    EXPECT_TRUE(screens().lockControl);
}

// The bar reads 0 after the first frame and 0.9 after the third, with the loading scene still
// active; the fourth frame switches scenes. That destroys the bar's object, so `bar` must not be
// used afterwards and the last check searches by name.
TEST_F(Navigation, TheLoadingBarFillsUntilThePlaySceneTakesOver) {
    GameScenario fresh;
    fresh.runtime.scenes().LoadScene("Loading");
    fresh.Frames(1);
    Image* bar = fresh.Find("LoadingBar")->GetComponent<Image>();
    EXPECT_EQ(bar->fillAmount, 0);
    fresh.Frames(2);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.9f);
    EXPECT_EQ(fresh.runtime.scenes().activeSceneName(), "Loading");
    fresh.Frames(1);
    EXPECT_EQ(fresh.runtime.scenes().activeSceneName(), "GamePlay");
    EXPECT_EQ(fresh.runtime.FindObject("LoadingBar"), nullptr);
}

}  // namespace
}  // namespace tabby::testing
