// Music and sound effects with their two switches.
#include <string>
#include <vector>

#include "audio/ManagerMusic.h"
#include "tests/flow/game_scenario.h"

namespace tabby::testing {
namespace {

// The look of a switch: child 1 shows while on, child 0 while off.
bool LooksOn(const GameScenario& game, const char* name) {
    Transform* look = game.Find(name)->transform();
    // Both children are checked, so a switch showing both looks or neither does not count as on.
    return look->GetChild(1)->gameObject()->activeSelf() && !look->GetChild(0)->gameObject()->activeSelf();
}

std::vector<std::string> CatMoves(const GameScenario& game) {
    std::vector<std::string> moves;
    for (const std::string& clip : game.Sounds()) {
        // rfind limited to position 0 is a prefix test. The order of playing is kept, which the
        // test of the turns depends on.
        if (clip.rfind("cat_move_", 0) == 0) moves.push_back(clip);
    }
    return moves;
}

TEST(Music, AFirstStartCreatesBothSwitchesOnAndPlaysTheMenuMusic) {
    GameScenario game;
    game.Start();
    EXPECT_EQ(game.store.GetInt("Music"), 1);
    EXPECT_EQ(game.store.GetInt("Sound"), 1);
    EXPECT_TRUE(game.audio.IsClipPlaying("menu_music"));
    EXPECT_TRUE(LooksOn(game, "BtnMusic"));
    EXPECT_TRUE(LooksOn(game, "BtnSound"));
}

TEST(Music, StoredSwitchesAreKeptAndShown) {
    GameScenario game;
    // Stored before Start, because the switches are read while the game starts; a zero must
    // survive and not be replaced by the default of 1.
    game.store.SetInt("Music", 0);
    game.store.SetInt("Sound", 0);
    game.Start();
    EXPECT_FALSE(game.audio.IsClipPlaying("menu_music"));
    EXPECT_FALSE(LooksOn(game, "BtnMusic"));
    EXPECT_FALSE(LooksOn(game, "BtnSound"));
    EXPECT_EQ(game.store.GetInt("Music"), 0);
}

TEST(Music, SwitchedOnDuringPlayItStartsThePlayTrackAndSwitchedOffItStopsBoth) {
    GameScenario game;
    game.Start();
    game.TapAndFade("BtnPlayNow");
    EXPECT_TRUE(game.audio.IsClipPlaying("play_music"));
    game.Tap("BtnPause");
    game.Tap("BtnMusic");
    EXPECT_EQ(game.store.GetInt("Music"), 0);
    EXPECT_FALSE(game.audio.IsClipPlaying("play_music"));
    EXPECT_FALSE(game.audio.IsClipPlaying("menu_music"));
    EXPECT_FALSE(LooksOn(game, "BtnMusic"));
    // The menu track already played at the start. Clearing the records lets the count below cover
    // only what the second tap on the switch starts.
    game.audio.ClearRecords();
    game.Tap("BtnMusic");
    EXPECT_EQ(game.store.GetInt("Music"), 1);
    EXPECT_TRUE(game.audio.IsClipPlaying("play_music"));
    EXPECT_EQ(game.CountSound("menu_music"), 0);
    EXPECT_TRUE(LooksOn(game, "BtnMusic"));
}

TEST(Music, SwitchedOnFromTheStartScreenItStartsTheMenuTrack) {
    GameScenario game;
    game.store.SetInt("Music", 0);
    game.Start();
    game.Tap("BtnSettings");
    game.Tap("BtnMusic");
    EXPECT_TRUE(game.audio.IsClipPlaying("menu_music"));
    EXPECT_FALSE(game.audio.IsClipPlaying("play_music"));
}

TEST(Sound, CatMovesTakeTheThreeSourcesInTurn) {
    GameScenario game;
    game.Start();
    game.TapAndFade("BtnPlayNow");
    game.Seconds(2);
    game.WinLevel();  // level 1 has four cells: three moves
    game.Tap("BtnNext");
    game.Frames(1);
    game.Seconds(2);
    game.DragMoves(2);
    // Three moves in the first level use 2, 3 and 1, and the two in the next go on with 2 and 3.
    // The first move takes source 2, and the turn is not reset by a change of level.
    std::vector<std::string> expected{"cat_move_2", "cat_move_3", "cat_move_1", "cat_move_2", "cat_move_3"};
    EXPECT_EQ(CatMoves(game), expected);
}

TEST(Sound, AStoredTwoCountsAsOffAndOneToggleTurnsItOn) {
    GameScenario game;
    // A stored value other than 0 and 1: it must read as off, and one tap must store 1, not 0.
    game.store.SetInt("Sound", 2);
    game.Start();
    EXPECT_FALSE(ManagerMusic::Instance->isSound);
    EXPECT_FALSE(LooksOn(game, "BtnSound"));
    game.TapAndFade("BtnPlayNow");
    game.Seconds(2);
    game.DragMoves(2);
    EXPECT_TRUE(CatMoves(game).empty());
    EXPECT_EQ(game.CountSound("click"), 0);
    EXPECT_EQ(game.CountSound("go"), 0);

    game.Tap("BtnPause");
    game.Tap("BtnSound");
    EXPECT_EQ(game.store.GetInt("Sound"), 1);
    EXPECT_TRUE(ManagerMusic::Instance->isSound);
    EXPECT_TRUE(LooksOn(game, "BtnSound"));
    game.Tap("BtnResume");
    // The count runs from the start of the game, so it also proves that neither the pause tap nor
    // the tap that turned sound on clicked.
    EXPECT_EQ(game.CountSound("click"), 1) << "the resume button clicks";
}

TEST(Sound, SwitchedOffAPlayingEffectRunsOnButNoNewOneStarts) {
    GameScenario game;
    // One second keeps the click of the settings button sounding while the sound switch is tapped.
    game.audio.SetClipLength("click", 1.0);
    game.Start();
    game.Tap("BtnSettings");
    ASSERT_TRUE(game.audio.IsClipPlaying("click"));
    game.Tap("BtnSound");
    EXPECT_TRUE(game.audio.IsClipPlaying("click"));
    // Taken after switching off, so that only the resume button could raise it.
    int clicks = game.CountSound("click");
    game.Tap("BtnResume");
    EXPECT_EQ(game.CountSound("click"), clicks);
}

TEST(Music, AskingForTheMenuMusicAgainRestartsIt) {
    GameScenario game;
    game.Start();
    int before = game.CountSound("menu_music");
    ManagerMusic::Instance->BackGround(true);
    // Compares counts because the track is already playing, so asking whether it plays could not
    // show a restart.
    EXPECT_EQ(game.CountSound("menu_music"), before + 1);
}

}  // namespace
}  // namespace tabby::testing
