// ManagerCanvas: moving between the screens, pause and reload.
#include "board/Manager.h"
#include "flow/ManagerCanvas.h"
#include "flow/PanelEffect.h"
#include "flow/authored_objects.h"
#include "host/runtime.h"

namespace tabby {

void ManagerCanvas::MenuGame() { StartFade(PanelEffect::kMenu); }

void ManagerCanvas::MenuControl() {
    SetActive(objStart, false);
    SetActive(objMenu, true);
}

void ManagerCanvas::BackMenuPackGame() { StartFade(PanelEffect::kBackMenuPack); }

void ManagerCanvas::BackMenuPackControl() {
    SetActive(objStart, true);
    SetActive(objMenu, false);
}

void ManagerCanvas::BackLevelGame() { StartFade(PanelEffect::kBackLevel); }

void ManagerCanvas::BackLevelControl() {
    SetActive(objMenu, true);
    for (GameObject* list : objLevels) SetActive(list, false);
    SetActive(objLevel, false);
}

// Time runs again before the fade starts, so the fade plays even when leaving from pause.
void ManagerCanvas::BackLevelGameFromGamePlay() {
    SetTimeScale(1);
    StartFade(PanelEffect::kBackLevelFromGamePlay);
}

void ManagerCanvas::BackLevelControlFromGamePlay() {
    EndPlayScreenSequences();
    SetActive(objGamePlay, false);
    SetDisPause();
    SetActive(objWin, false);
    if (Manager::Instance) {
        Manager::Instance->SetDisLevel();
        Manager::Instance->SetCatBody(1);
    }
    int pack = indexLevel <= 60 ? 1 : indexLevel <= 120 ? 2 : indexLevel > 180 ? 4 : 3;
    SetText(textLevel, MenuName(pack));
    ShowLevelList(pack);
    SetActive(objLevel, true);
}

void ManagerCanvas::SetOpenPause(bool isGamePlay) {
    SetTimeScale(0);
    SetActive(objPauseGamePlay, false);
    SetActive(objPauseStartGame, false);
    if (isGamePlay) {
        StartCoroutine(ShowPauseContentNextFrame());
    } else {
        SetActive(objPauseStartGame, true);
    }
    SetActive(objPause, true);
}

Routine ManagerCanvas::ShowPauseContentNextFrame() {
    co_await NextFrame{};
    SetActive(objPauseGamePlay, true);
}

void ManagerCanvas::SetDisPause() {
    SetTimeScale(1);
    SetActive(objPause, false);
}

void ManagerCanvas::BtnReload() {
    if (lockControl) return;  // just won: the win sequence is running
    StartLevel(indexLevel);
}

}  // namespace tabby
