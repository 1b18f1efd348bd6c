// The level list after a session of wins: solved levels show their star and only the next
// level to play keeps the current frame.

#include <string>

#include "tests/desktop/game_screens_fixture.h"

namespace tabby {
namespace {

constexpr Rgb kGold{0xFF, 0xC8, 0x3D};

class LevelListScreen : public GameScreens {
protected:
    void WinAndGoOn() {
        DragMoves(Manager::Instance->ListObjHint.size());
        player_->Seconds(4);
        ASSERT_TRUE(Shown("WinPanel"));
        Tap("BtnNext", 3);
    }
};

TEST_F(LevelListScreen, OnlyTheNextLevelIsFramedAsCurrentAfterWinsInARow) {
    PlayNow();
    WinAndGoOn();
    WinAndGoOn();
    ASSERT_EQ(Manager::Instance->chooseLevel, 3);
    Tap("BtnPause");
    Tap("BtnHome", 2);
    ASSERT_TRUE(Shown("LevelSelect"));
    Capture();
    for (const char* solved : {"Level_1", "Level_2"}) {
        EXPECT_LT(ShareNearInElement(solved, kCoral, 0, 40), 0.02) << solved << " is no longer framed as current";
        EXPECT_GT(ShareNearInElement(solved, kGold, 0.1f, 40), 0.03) << solved << " shows its star";
    }
    EXPECT_GT(ShareNearInElement("Level_3", kCoral, 0, 40), 0.05) << "level 3 is the current one";
}

}  // namespace
}  // namespace tabby
