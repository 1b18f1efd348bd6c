// The play screen over the board: level title, intro overlays of levels 1 and 2, the coin
// counter, and the hint, reload, pause and shop buttons. Nothing here covers the board.
#include "board/CheckCameraSize.h"
#include "board/Manager.h"
#include "board/TayHuongDan.h"
#include "board/TutorialPaw.h"
#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/play_layout.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

namespace {
// An intro overlay: the paw traces the solution (the tutorial hand reveals it) with a tip.
GameObject* BuildIntro(Runtime& rt, Transform* parent, const char* name, const char* tip) {
    GameObject* intro = MakeCover(rt, parent, name);
    MakeImage(rt, intro->transform(), "Paw", "tutorial_paw", {0, 0}, {150, 150})->gameObject()->AddComponent<TutorialPaw>();
    // The tip sits above the row of round buttons at the bottom, so nothing covers its words.
    MakeText(rt, intro->transform(), "Tip", tip, {0, -650}, {1000, 120}, 56);
    intro->AddComponent<TayHuongDan>();
    intro->SetActive(false);
    return intro;
}
}  // namespace

void BuildPlayScreen(const ScreenContext& c) {
    GameObject* screen = MakeCover(c.runtime, c.canvas, "GamePlay");
    screen->SetTag("PanelGamePlay");  // the board takes touches through this screen, not through other UI
    screen->AddComponent<CheckCameraSize>();
    screen->AddComponent<SystemBack>()->indexType = SystemBack::kOpenPause;
    Transform* t = screen->transform();
    ManagerCanvas& screens = c.screens;
    screens.objGamePlay = screen;
    // One bar along the top (pause, title, coins) and one along the bottom (reload, hint, shop):
    // the board lies between them on every level.
    const float top = kHudTopRowY;
    screens.btnEnbPauseGamePlay = MakeButton(c.runtime, t, "BtnPause", "icon_pause", {-455, top}, {140, 140});
    screens.namelevelGamePlaytext = MakeText(c.runtime, t, "TextLevelName", "", {-60, top}, {560, 120}, 68);
    MakeImage(c.runtime, t, "CoinIcon", "icon_coin", {250, top}, {96, 96});
    // Left-aligned a little clear of the coin, so a four-digit count keeps its gap.
    screens.textHint = MakeText(c.runtime, t, "TextHint", "", {377, top}, {130, 96}, 54);
    screens.textHint->alignment = TextAlignment::MiddleLeft;
    screens.btnPlusShop = MakeButton(c.runtime, t, "BtnPlusShop", "icon_shop", {492, top}, {92, 92});
    screens.objIntroLevel1 = BuildIntro(c.runtime, t, "Intro1", "Slide from the cat over every cell");
    screens.objIntroLevel2 = BuildIntro(c.runtime, t, "Intro2", "Cover every cell in one stroke");

    MakeButton(c.runtime, t, "BtnHint", "icon_hint", {0, kHudBottomRowY}, {160, 160})->onClick().AddListener([] {
        if (Manager::Instance) Manager::Instance->GetObjHint();
    });
    screens.btnReload = MakeButton(c.runtime, t, "BtnReload", "icon_reload", {-300, kHudBottomRowY}, {160, 160});
    screens.btnShop = MakeButton(c.runtime, t, "BtnShop", "icon_shop", {300, kHudBottomRowY}, {160, 160});
    screen->SetActive(false);
}

}  // namespace tabby
