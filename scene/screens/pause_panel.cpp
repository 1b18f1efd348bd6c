// The pause panel: music and sound switches and resume, with one content for a pause during
// play (the way back to the level list) and one for the start screen (the settings).
#include "audio/ManagerMusic.h"
#include "flow/ManagerCanvas.h"
#include "flow/SystemBack.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "scene/screens/screens.h"
#include "scene/screens/ui_kit.h"

namespace tabby {

namespace {
// A switch: child 0 is its off look, child 1 its on look; the looks take the taps.
Button* BuildSwitch(Runtime& rt, Transform* parent, const char* name, const char* offSprite, const char* onSprite,
                    Vec2 at) {
    GameObject* control = MakeNode(rt, parent, name, at, {160, 160});
    MakeImage(rt, control->transform(), "Off", offSprite, {0, 0}, {160, 160}, /*raycastTarget=*/true);
    MakeImage(rt, control->transform(), "On", onSprite, {0, 0}, {160, 160}, /*raycastTarget=*/true);
    return control->AddComponent<Button>();
}

// What the panel holds when it opens from the start screen: the game's settings. Music and
// sound are the panel's own switches above; sharing, rating and the about text are here (the
// online panels add the way to the cloud backup beside them).
void BuildSettingsContent(const ScreenContext& c, Transform* frame) {
    ManagerCanvas* screens = &c.screens;
    GameObject* settings = MakeNode(c.runtime, frame, "PauseStartGame", {0, 0}, {800, 1000});
    Transform* t = settings->transform();
    MakeText(c.runtime, t, "Title", "Settings", {0, 420}, {800, 140}, 90);
    MakeButton(c.runtime, t, "BtnShare", "icon_share", {-250, -10}, {150, 150})->onClick().AddListener([screens] {
        screens->BtnShareFacebook();
    });
    MakeButton(c.runtime, t, "BtnRate", "icon_rate", {0, -10}, {150, 150})->onClick().AddListener([screens] {
        screens->BtnRating();
    });
    MakeText(c.runtime, t, "ShareWord", "Share", {-250, -115}, {260, 60}, 40);
    MakeText(c.runtime, t, "RateWord", "Rate", {0, -115}, {260, 60}, 40);
    MakeText(c.runtime, t, "About", "Tabby Trail: slide the cat over every cell in one stroke. Art, sound and music are our own.",
             {0, -245}, {760, 150}, 38);
    settings->SetActive(false);
    screens->objPauseStartGame = settings;
}
}  // namespace

void BuildPausePanel(const ScreenContext& c) {
    ManagerCanvas& screens = c.screens;
    GameObject* panel = MakeModalPanel(c.runtime, c.canvas, "PausePanel", "panel_large", {920, 1240});
    panel->AddComponent<SystemBack>()->indexType = SystemBack::kClosePause;
    Transform* frame = PanelFrame(panel);

    Button* music = BuildSwitch(c.runtime, frame, "BtnMusic", "icon_music_off", "icon_music", {-150, 220});
    Button* sound = BuildSwitch(c.runtime, frame, "BtnSound", "icon_sound_off", "icon_sound", {150, 220});
    c.music.btnMusicGamePlay = music;
    c.music.transMusic = music->transform();
    c.music.btnSoundGamePlay = sound;
    c.music.transSound = sound->transform();

    // During play the panel pauses the level: its title and the way back to the list.
    GameObject* duringPlay = MakeNode(c.runtime, frame, "PauseGamePlay", {0, 0}, {800, 1000});
    MakeText(c.runtime, duringPlay->transform(), "Title", "Paused", {0, 420}, {800, 140}, 90);
    screens.btnBackMenuFromGamePlay =
        MakeButton(c.runtime, duringPlay->transform(), "BtnHome", "button_wide_soft", {0, -60}, {560, 150}, "Levels");
    duringPlay->SetActive(false);
    screens.objPauseGamePlay = duringPlay;

    BuildSettingsContent(c, frame);

    screens.btnDisPause = MakeButton(c.runtime, frame, "BtnResume", "button_wide", {0, -420}, {560, 170}, "Resume");
    panel->SetActive(false);
    screens.objPause = panel;
}

}  // namespace tabby
