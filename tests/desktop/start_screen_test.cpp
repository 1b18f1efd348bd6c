// The start screen's buttons each do something a player can see: the gear opens the
// settings, share and rate show their link where nothing can open it, and the play button
// names the level it starts.

#include <string>

#include "platform/local/overlay_toast.h"
#include "tests/desktop/game_screens_fixture.h"

namespace tabby {
namespace {

class StartScreen : public GameScreens {
protected:
    StartScreen() { linkOpener_ = "/nonexistent/link-opener"; }
    std::string TextOf(std::string_view name) const { return Find(name)->GetComponent<Text>()->text; }
};

TEST_F(StartScreen, TheGearOpensTheSettings) {
    Tap("BtnSettings");
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_TRUE(Shown("PauseStartGame"));
    EXPECT_FALSE(Shown("PauseGamePlay")) << "nothing is paused here";
    Capture();
    EXPECT_EQ(TextOf("PauseStartGame/Title"), "Settings");
    EXPECT_GT(TextInk("PauseStartGame/Title"), 0.05);
    EXPECT_GT(TextInk("PauseStartGame/About"), 0.01) << "the about text";
    for (const char* button : {"BtnMusic", "BtnSound", "BtnShare", "BtnRate", "BtnSettingsCloud"}) {
        EXPECT_GT(ShareNearInElement(button, kCoral, 0.25f, 30), 0.2) << button;
    }
}

TEST_F(StartScreen, TheSettingsLeadToTheCloudBackup) {
    Tap("BtnSettings");
    Tap("BtnSettingsCloud");
    EXPECT_TRUE(Shown("CloudPanel"));
}

TEST_F(StartScreen, ShareAndRateShowTheirLinkWhereNothingOpensIt) {
    Tap("BtnSettings");
    for (const char* button : {"BtnRate", "BtnShare"}) {
        Tap(button, 0.3);
        OverlayToast& toast = local_->toast();
        ASSERT_TRUE(toast.isShowing()) << button;
        EXPECT_NE(toast.text().find("?id="), std::string::npos) << button << ": " << toast.text();
        Capture();
        EXPECT_GT(ShareNearInElement("Toast/Message", kWhite, 0.05f, 40), 0.01) << button << ": the link is written on the screen";
        player_->Seconds(4);  // the toast goes
    }
}

TEST_F(StartScreen, ThePlayButtonNamesTheNextLevelEachTimeTheScreenShows) {
    EXPECT_EQ(TextOf("BtnPlayNow/Label"), "Play \u00b7 Level 1");
    store_.SetInt("LevelN1", 60);
    store_.SetInt("LevelN2", 7);
    Tap("BtnMenu");
    player_->PressKey(SDL_SCANCODE_ESCAPE);
    player_->Seconds(1);
    ASSERT_TRUE(Shown("StartScreen"));
    EXPECT_EQ(TextOf("BtnPlayNow/Label"), "Play \u00b7 Level 68");
}

}  // namespace
}  // namespace tabby
