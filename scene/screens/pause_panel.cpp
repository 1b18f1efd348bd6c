// The pause panel: music and sound switches and resume, with one content for a pause during
// play (the way back to the level list) and one for the start screen.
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
}  // namespace

void BuildPausePanel(const ScreenContext& c) {
    ManagerCanvas& screens = c.screens;
    GameObject* panel = MakeModalPanel(c.runtime, c.canvas, "PausePanel", "panel_large", {920, 1240});
    panel->AddComponent<SystemBack>()->indexType = SystemBack::kClosePause;
    Transform* frame = PanelFrame(panel);
    MakeText(c.runtime, frame, "Title", "Paused", {0, 480}, {800, 140}, 90);

    Button* music = BuildSwitch(c.runtime, frame, "BtnMusic", "icon_music_off", "icon_music", {-150, 220});
    Button* sound = BuildSwitch(c.runtime, frame, "BtnSound", "icon_sound_off", "icon_sound", {150, 220});
    c.music.btnMusicGamePlay = music;
    c.music.transMusic = music->transform();
    c.music.btnSoundGamePlay = sound;
    c.music.transSound = sound->transform();

    GameObject* duringPlay = MakeNode(c.runtime, frame, "PauseGamePlay", {0, -60}, {800, 200});
    screens.btnBackMenuFromGamePlay =
        MakeButton(c.runtime, duringPlay->transform(), "BtnHome", "button_wide_soft", {0, 0}, {560, 150}, "Levels");
    duringPlay->SetActive(false);
    screens.objPauseGamePlay = duringPlay;

    GameObject* fromStart = MakeNode(c.runtime, frame, "PauseStartGame", {0, -60}, {800, 200});
    MakeText(c.runtime, fromStart->transform(), "Tip", "Sound and music", {0, 0}, {800, 120}, 56);
    fromStart->SetActive(false);
    screens.objPauseStartGame = fromStart;

    screens.btnDisPause = MakeButton(c.runtime, frame, "BtnResume", "button_wide", {0, -420}, {560, 170}, "Resume");
    panel->SetActive(false);
    screens.objPause = panel;
}

}  // namespace tabby
