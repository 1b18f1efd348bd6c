// The start screen: the first screen of the play scene. Back here opens the leave prompt.
#include "flow/ManagerCanvas.h"
#include "flow/PlayNowLabel.h"
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

void BuildStartScreen(const ScreenContext& c) {
    GameObject* screen = MakeCover(c.runtime, c.canvas, "StartScreen");
    AddImage(screen, "background");
    screen->AddComponent<SystemBack>()->indexType = SystemBack::kOpenLeave;
    Transform* t = screen->transform();
    MakeTitleLogo(c.runtime, t);
    MakeHero(c.runtime, t, "Hero", {0, 20});
    ManagerCanvas* screens = &c.screens;
    screens->objStart = screen;
    // One large play button that names the level it starts, the level lists a quieter second.
    screens->btnPlayNow = MakeButton(c.runtime, t, "BtnPlayNow", "button_wide", {0, -470}, {760, 200}, "Play");
    PlayNowLabel* label = screens->btnPlayNow->gameObject()->AddComponent<PlayNowLabel>();
    label->label = screens->btnPlayNow->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    label->label->fontSize = 76;
    screens->btnMenu = MakeButton(c.runtime, t, "BtnMenu", "button_wide_soft", {0, -690}, {520, 150}, "Levels");
    // The settings (the pause panel's start-screen content) and the leaderboard along the top.
    screens->btnEnbPauseStartGame = MakeButton(c.runtime, t, "BtnSettings", "icon_gear", {-440, 850}, {160, 160});
    MakeButton(c.runtime, t, "BtnLeaderboard", "icon_star", {440, 850}, {160, 160})->onClick().AddListener([screens] {
        screens->BtnLeaderBroad();
    });
}

}  // namespace tabby
