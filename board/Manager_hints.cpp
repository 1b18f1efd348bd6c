// Hints: the paid reveal of the next moves of the stored solution, the free full reveal,
// and the authoring print of the drawn path.

#include <algorithm>
#include <string>

#include "board/Manager.h"
#include "board/cell_visual.h"
#include "host/authored_lookup.h"
#include "common/level_numbering.h"
#include "common/progress_keys.h"
#include "flow/ManagerCanvas.h"
#include "flow/progress.h"
#include "host/runtime.h"
#include "host/settings_store.h"

namespace tabby {

using namespace CellVisual;

namespace {
constexpr int kHintPrice = 50;
constexpr int kMovesPerHint = 5;
constexpr float kFirstStepsWait = 0.02f;  // after each of the first three moves
constexpr float kLaterStepsWait = 0.015f;

void ShowHintMark(GameObject* visual, int child) { ChildObject(ChildObject(visual, kHintLayer), child)->SetActive(true); }
}  // namespace

void Manager::GetObjHint() {
    // A won board is locked: a hint there would charge for a path that is already drawn.
    if (isWin) return;
    ManagerCanvas& canvas = ManagerCanvas::Instance.Required("ManagerCanvas");
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    const int last = static_cast<int>(ListObjHint.size()) - 1;
    const int moves = isTestHint ? last : std::min(indexHint + kMovesPerHint, last);
    // Once the whole solution shows, another tap would add nothing: it costs nothing either.
    if (moves <= indexHint) return;
    if (store.GetInt(ProgressKeys::kHint) < kHintPrice) {
        canvas.EnbShop();
        return;
    }
    // Kept with the level until it is solved, so a reload or a restart keeps what was paid for;
    // the coins' own save below writes it too.
    store.SetInt(PaidHintKey(chooseLevel), moves);
    canvas.SetTextHint(kHintPrice);
    ChangerObjBtnConvertBegine();
    ResetLevel();
    StartCoroutine(DelayHint(moves));
}

void Manager::GetObjHint_TayHuongDan() { StartCoroutine(DelayHint(static_cast<int>(ListObjHint.size()) - 1)); }

int Manager::PaidMovesKept(int level) {
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    const std::string key = PaidHintKey(level);
    if (!store.HasKey(key)) return 0;
    if (!IsLevelNumber(level) || NumberInPack(level) <= Progress::SolvedCount(store, PackOfLevel(level))) {
        store.DeleteKey(key);  // solved: what was paid for is used up, a replay starts clean
        return 0;
    }
    return store.GetInt(key);
}

void Manager::RevealPaidHint() {
    if (const int moves = PaidMovesKept(chooseLevel); moves > 0) StartCoroutine(DelayHint(moves));
}

std::string Manager::PaidHintKey(int level) { return "HintPaid" + std::to_string(level); }

Routine Manager::DelayHint(int moves) {
    indexHint = isTestHint ? static_cast<int>(ListObjHint.size()) - 1 : moves;
    // The list and the count are read again at every step: a rebuild in between changes them.
    for (int i = 0; i < indexHint && i + 1 < static_cast<int>(ListObjHint.size()); ++i) {
        GameObject* from = ListObjHint[static_cast<size_t>(i)];
        GameObject* to = ListObjHint[static_cast<size_t>(i + 1)];
        const Vec3 p = ParentObject(from)->transform()->localPosition();
        const int d = CheckElement4Beside(p.x, p.y, ParentObject(to));
        if (d != Direction::kNone) {
            ShowHintMark(from, kHintDot);
            ShowHintMark(to, kHintDot);
            ShowHintMark(from, d);
            ShowHintMark(to, OppositeDirection(d));
        }
        co_await WaitForSeconds{i <= 2 ? kFirstStepsWait : kLaterStepsWait};
    }
}

void Manager::ReadHint() {
    hint.clear();
    for (const GameObject* visual : BtnGrid) {
        hint += std::to_string(ParentObject(visual)->transform()->GetSiblingIndex());
        hint += '-';
    }
    runtime().log().Log(hint);
}

}  // namespace tabby
