// The start screen: the first screen of the play scene. Back here opens the leave prompt.
#include "flow/ManagerCanvas.h"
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
    // The buttons keep to the top and bottom edges, clear of where the board lies.
    MakeText(c.runtime, t, "Title", "Tabby Trail", {0, 420}, {1000, 200}, 120);
    ManagerCanvas* screens = &c.screens;
    screens->objStart = screen;
    screens->btnPlayNow = MakeButton(c.runtime, t, "BtnPlayNow", "button_wide", {-250, -800}, {480, 160}, "Play");
    screens->btnMenu = MakeButton(c.runtime, t, "BtnMenu", "button_wide", {250, -800}, {480, 160}, "Levels");
    screens->btnEnbPauseStartGame = MakeButton(c.runtime, t, "BtnPauseStart", "icon_pause", {-440, 850}, {160, 160});
    MakeButton(c.runtime, t, "BtnShare", "icon_share", {100, 850}, {160, 160})->onClick().AddListener([screens] {
        screens->BtnShareFacebook();
    });
    MakeButton(c.runtime, t, "BtnRate", "icon_rate", {270, 850}, {160, 160})->onClick().AddListener([screens] {
        screens->BtnRating();
    });
    MakeButton(c.runtime, t, "BtnLeaderboard", "icon_star", {440, 850}, {160, 160})->onClick().AddListener([screens] {
        screens->BtnLeaderBroad();
    });
}

}  // namespace tabby
