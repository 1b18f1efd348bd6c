// ManagerCanvas: moving between the screens, pause and reload.
#include "board/Manager.h"
#include "flow/ManagerCanvas.h"
#include "flow/PanelEffect.h"
#include "host/authored_lookup.h"
#include "host/ui_graphics.h"
#include "host/runtime.h"

namespace tabby {

// The button handlers here only start a fade. The matching Control method does the switch when
// PanelEffect::SetKey runs.
void ManagerCanvas::MenuGame() { StartFade(PanelEffect::kMenu); }

void ManagerCanvas::MenuControl() {
    objStart->SetActive(false);
    objMenu->SetActive(true);
}

void ManagerCanvas::BackMenuPackGame() { StartFade(PanelEffect::kBackMenuPack); }

void ManagerCanvas::BackMenuPackControl() {
    objStart->SetActive(true);
    objMenu->SetActive(false);
}

void ManagerCanvas::BackLevelGame() { StartFade(PanelEffect::kBackLevel); }

void ManagerCanvas::BackLevelControl() {
    objMenu->SetActive(true);
    // Hides every list, as ShowLevelList would otherwise open the next pack on top of this one.
    for (GameObject* list : objLevels) list->SetActive(false);
    objLevel->SetActive(false);
}

// Time runs again before the fade starts, so the fade plays even when leaving from pause.
void ManagerCanvas::BackLevelGameFromGamePlay() {
    SetTimeScale(1);
    StartFade(PanelEffect::kBackLevelFromGamePlay);
}

void ManagerCanvas::BackLevelControlFromGamePlay() {
    // Comes first so that no pending banner, prompt or next-level step acts on the screens
    // switched below.
    EndPlayScreenSequences();
    objGamePlay->SetActive(false);
    SetDisPause();
    HideWinOutcome();
    Manager& board = Manager::Instance.Required("Manager");
    board.SetDisLevel();
    board.SetCatBody(1);
    // Levels 60 and 61 fall in packs 1 and 2. Everything above 180 counts as pack 4, including the
    // number one past the last level that NextLevelNextFrame leaves in indexLevel.
    int pack = indexLevel <= 60 ? 1 : indexLevel <= 120 ? 2 : indexLevel > 180 ? 4 : 3;
    textLevel->text = MenuName(pack);
    ShowLevelList(pack);
    objLevel->SetActive(true);
}

void ManagerCanvas::SetOpenPause(bool isGamePlay) {
    SetTimeScale(0);
    // Both contents are hidden first, so one left from an earlier opening cannot show beside the
    // other.
    objPauseGamePlay->SetActive(false);
    objPauseStartGame->SetActive(false);
    if (isGamePlay) {
        // Waits for a frame, not for game time, which stands still from here on.
        StartCoroutine(ShowPauseContentNextFrame());
    } else {
        objPauseStartGame->SetActive(true);
    }
    objPause->SetActive(true);
}

Routine ManagerCanvas::ShowPauseContentNextFrame() {
    co_await NextFrame{};
    objPauseGamePlay->SetActive(true);
}

void ManagerCanvas::SetDisPause() {
    SetTimeScale(1);
    objPause->SetActive(false);
}

void ManagerCanvas::BtnReload() {
    if (lockControl) return;  // just won: the win sequence is running
    StartLevel(indexLevel);
}

}  // namespace tabby
