// One level from the start screen to the next level: play now, the fade, the level with its
// intro, the solution dragged, the win sequence, and next.
#include <algorithm>
#include <cmath>

#include "board/Manager.h"
#include "flow/ManagerCanvas.h"
#include "flow/Perfect.h"
#include "host/camera.h"
#include "host/ui_graphics.h"
#include "tests/flow/game_scenario.h"

namespace tabby::testing {
namespace {

// Follows a level from the start screen through the fade, the go banner, the drag and the win
// sequence to the next level, and checks the state between the timed steps. Time moves only when a
// test asks for frames or seconds, so a check can sit just before or just after a delay. Sound
// checks count what was recorded since the last ClearRecords, so a test clears the records before
// the part it wants to hear.
bool Played(const GameScenario& game, const char* clip) { return game.CountSound(clip) > 0; }
// Both banners share one object: under its first child, graphic 0 is the perfect banner and
// graphic 1 the go banner.
GameObject* BannerGraphic(const GameScenario& game, int which) {
    return game.Find("Banner")->transform()->GetChild(0)->GetChild(which)->gameObject();
}

class RoadOfALevel : public ::testing::Test {
protected:
    // The game starts with an empty store. Tests that need progress write it after this, which
    // works because the lists and play now read the counts when they are used.
    void SetUp() override { game.Start(); }
    ManagerCanvas& screens() { return *ManagerCanvas::Instance; }
    GameScenario game;
};

TEST_F(RoadOfALevel, PlayNowFadesIntoLevelOneWithItsIntroAndTheGoBanner) {
    game.Tap("BtnPlayNow");
    EXPECT_TRUE(game.Shown("Fade"));
    EXPECT_TRUE(game.Shown("StartScreen")) << "the screens change only once the fade covers them";
    // Long enough for the screens to have changed under the fade, but too short for the go banner.
    game.Seconds(0.3);
    EXPECT_FALSE(game.Shown("StartScreen"));
    EXPECT_TRUE(game.Shown("GamePlay"));
    EXPECT_EQ(Manager::Instance->chooseLevel, 1);
    EXPECT_EQ(game.TextOf("TextLevelName"), "Exercise 1");
    EXPECT_TRUE(game.Shown("Intro1"));
    EXPECT_FALSE(game.Shown("Intro2"));
    EXPECT_EQ(screens().indexValuePlayNow, 1);
    EXPECT_NE(std::find(game.outside.begin(), game.outside.end(), "event:1_PlayLevel_1"), game.outside.end());
    EXPECT_TRUE(game.audio.IsClipPlaying("play_music"));
    EXPECT_FALSE(game.audio.IsClipPlaying("menu_music"));
    EXPECT_FALSE(game.Shown("Banner")) << "the go banner waits half a second";

    game.Seconds(0.5);
    EXPECT_FALSE(game.Shown("Fade"));
    ASSERT_TRUE(game.Shown("Banner"));
    EXPECT_TRUE(BannerGraphic(game, 1)->activeSelf());
    EXPECT_FALSE(BannerGraphic(game, 0)->activeSelf());
    game.Seconds(1.5);
    EXPECT_TRUE(Played(game, "go"));
    EXPECT_FALSE(screens().lockControl);
}

TEST_F(RoadOfALevel, TheWinSequenceRecordsLocksBannersAndOpensTheWinPanel) {
    game.TapAndFade("BtnPlayNow");
    game.Seconds(2);  // the go banner has come and gone
    // Drops the go sound of the level's start, so that the check near the end can show that the
    // perfect banner plays none.
    game.audio.ClearRecords();

    game.DragSolution();
    EXPECT_EQ(game.SolvedCount(1), 1) << "the count is saved at once";
    EXPECT_GE(game.store.flushCount(), 1);
    EXPECT_TRUE(screens().lockControl) << "the board is locked";
    EXPECT_FALSE(game.Shown("Intro1")) << "the first move hides the intro";
    // One solved level of the six needed for the first gift: 1 / 6 = 16.7%.
    EXPECT_EQ(game.TextOf("TextPercentGift"), "16.7%");

    Perfect* banner = game.Find("Banner")->GetComponent<Perfect>();
    // The checks at 0.25 s and 0.35 s bracket the banner's 0.3 s delay. Until then indexKey still
    // holds the value left by the go banner.
    game.Seconds(0.25);
    EXPECT_EQ(banner->indexKey, Perfect::kGo) << "the perfect banner comes 0.3 s after the win";
    EXPECT_FALSE(Played(game, "perfect"));
    game.Seconds(0.1);
    ASSERT_TRUE(game.Shown("Banner"));
    EXPECT_TRUE(BannerGraphic(game, 0)->activeSelf());
    EXPECT_FALSE(BannerGraphic(game, 1)->activeSelf());
    EXPECT_EQ(game.Find("Banner")->GetComponent<Perfect>()->indexKey, Perfect::kPerfect);
    EXPECT_TRUE(Played(game, "perfect"));
    // The solved count and the star total are saved at different moments: the count is already 1
    // here, while TopStar waits for the banner to end.
    EXPECT_EQ(game.store.GetInt("TopStar"), 0) << "the star total is saved at the banner's end";
    EXPECT_FALSE(game.Shown("WinPanel"));

    game.Seconds(1.3);
    EXPECT_EQ(game.store.GetInt("TopStar"), 1);
    EXPECT_TRUE(game.Shown("WinPanel"));
    EXPECT_TRUE(Played(game, "win"));
    EXPECT_FALSE(Played(game, "go")) << "the perfect banner has no go sound";

    // The sum over all three move clips is compared before and after the second drag, so a move is
    // noticed whichever clip it plays.
    int moves = game.CountSound("cat_move_1") + game.CountSound("cat_move_2") + game.CountSound("cat_move_3");
    game.DragSolution();
    EXPECT_EQ(game.CountSound("cat_move_1") + game.CountSound("cat_move_2") + game.CountSound("cat_move_3"), moves)
        << "a locked board takes no touches";
}

TEST_F(RoadOfALevel, NextStartsLevelTwoWithTheGoBannerAndANewSkin) {
    game.TapAndFade("BtnPlayNow");
    game.Seconds(2);
    // Read before the win, because the next level puts another skin in its place.
    int skin = Manager::Instance->indexTypeCat;
    game.WinLevel();
    ASSERT_TRUE(game.Shown("WinPanel"));

    game.Tap("BtnNext");
    EXPECT_EQ(Manager::Instance->chooseLevel, 1) << "next runs one frame after the tap";
    game.Frames(1);
    EXPECT_EQ(Manager::Instance->chooseLevel, 2);
    EXPECT_FALSE(game.Shown("WinPanel"));
    EXPECT_EQ(screens().indexLevel, 2);
    EXPECT_EQ(game.TextOf("TextLevelName"), "Exercise 2");
    EXPECT_TRUE(game.Shown("Intro2"));
    EXPECT_NE(Manager::Instance->indexTypeCat, skin);
    // The win left the board locked. Next releases it in the same frame that it starts level 2 and
    // shows the go banner, without the half-second wait of a start through the fade.
    EXPECT_FALSE(screens().lockControl);
    ASSERT_TRUE(game.Shown("Banner"));
    EXPECT_TRUE(BannerGraphic(game, 1)->activeSelf()) << "the go banner";
    game.audio.ClearRecords();
    game.Seconds(1.5);
    EXPECT_TRUE(Played(game, "go"));

    game.WinLevel();
    EXPECT_EQ(game.SolvedCount(1), 2);
    EXPECT_EQ(game.store.GetInt("TopStar"), 2);
}

TEST_F(RoadOfALevel, ALevelFromTheListFadesInAndAReplayChangesNoCount) {
    game.store.SetInt("LevelN3", 10);
    game.TapAndFade("BtnMenu");
    game.TapAndFade("BtnPack3");
    // Packs hold 60 levels each, so 124 is the fourth level of pack 3 (120 + 4). With 10 solved
    // there it is open, and winning it is a replay.
    game.TapAndFade("Level_124");
    ASSERT_TRUE(game.Shown("GamePlay"));
    EXPECT_FALSE(game.Shown("LevelSelect"));
    EXPECT_FALSE(game.Shown("LevelList3"));
    EXPECT_EQ(game.TextOf("TextLevelName"), "Advanced 4");
    EXPECT_FLOAT_EQ(screens().mainCamera->orthographicSize, 6.8f);
    game.Seconds(2);
    game.WinLevel();
    EXPECT_EQ(game.SolvedCount(3), 10) << "a replay leaves the count";
    // The gift bar runs from the last step to the next: (10 - 6) / (14 - 6) = 50%.
    EXPECT_EQ(game.TextOf("TextPercentGift"), "50%") << "count 10 is half way from 6 to 14";
}

TEST_F(RoadOfALevel, ALockedLevelNeitherFadesNorStartsButShakesWithTheLocksClick) {
    game.TapAndFade("BtnMenu");
    game.TapAndFade("BtnPack1");
    Transform* button = game.Find("Level_2")->transform();
    // Taken before the tap, as the shake moves the button away from this position and must bring
    // it back exactly.
    const Vec3 rest = button->localPosition();
    game.audio.ClearRecords();
    game.Tap("Level_2");
    EXPECT_FALSE(game.Shown("Fade"));
    EXPECT_TRUE(game.Shown("LevelSelect"));
    EXPECT_EQ(Manager::Instance->chooseLevel, 0);
    const std::vector<std::string> sounds = game.Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "lock"), sounds.end()) << "the lock clicks";
    // The largest offset over several frames is kept, since a single frame could catch the button
    // near its rest position. The shake is sideways only, so y must not change at all.
    float widest = 0;
    for (int frame = 0; frame < 8; ++frame) {
        game.Frames(1);
        widest = std::max(widest, std::abs(button->localPosition().x - rest.x));
        EXPECT_EQ(button->localPosition().y, rest.y);
    }
    EXPECT_GT(widest, 4) << "the button shakes";
    game.Seconds(0.5);
    EXPECT_EQ(button->localPosition(), rest) << "and stands where it stood";

    // Without this the click from the locked level would still be in the records.
    game.audio.ClearRecords();
    game.Tap("Level_1");  // an open level does not click its lock
    const std::vector<std::string> open = game.Sounds();
    EXPECT_EQ(std::find(open.begin(), open.end(), "lock"), open.end());
}

TEST_F(RoadOfALevel, ALockedTapDuringTheFadeDoesNotTakeOverTheLevelBeingStarted) {
    game.TapAndFade("BtnMenu");
    game.TapAndFade("BtnPack1");
    game.Tap("Level_1");
    game.Tap("Level_2");  // under the fade: taps reach nothing
    // Calls LoadLevel directly with the label of a locked level (child 4 of its button), getting
    // past the fade that stops taps. The call itself must leave the pending level 1 alone, which
    // shows once the fade has had time to finish.
    screens().LoadLevel(game.Find("Level_3")->transform()->GetChild(4)->gameObject()->GetComponent<Text>());
    game.Seconds(0.6);
    EXPECT_EQ(Manager::Instance->chooseLevel, 1);
}

// With every pack full there is no next level, so play now falls back to the last one: 4 x 60 =
// 240, shown as number 60 of the fourth pack.
TEST_F(RoadOfALevel, AfterTheLastLevelNextLeadsBackToTheMasterList) {
    for (int pack = 1; pack <= 4; ++pack) game.store.SetInt("LevelN" + std::to_string(pack), 60);
    game.TapAndFade("BtnPlayNow");
    EXPECT_EQ(Manager::Instance->chooseLevel, 240);
    EXPECT_EQ(game.TextOf("TextLevelName"), "Master 60");
    game.Seconds(2);
    game.WinLevel();
    ASSERT_TRUE(game.Shown("WinPanel"));
    game.Tap("BtnNext");
    // Unlike a step to another level, which takes one frame, the way back to the list needs time
    // to pass before the screens are checked.
    game.Seconds(0.6);
    EXPECT_FALSE(game.Shown("GamePlay"));
    EXPECT_TRUE(game.Shown("LevelList4"));
    EXPECT_EQ(game.TextOf("TextLevel"), "Master");
}

}  // namespace
}  // namespace tabby::testing
