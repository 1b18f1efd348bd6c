// ManagerCanvas: the pack menu, the level lists and starting a level.
#include <charconv>

#include "audio/ManagerMusic.h"
#include "board/Manager.h"
#include "common/progress_keys.h"
#include "flow/ManagerCanvas.h"
#include "flow/PanelEffect.h"
#include "flow/level_rules.h"
#include "flow/progress.h"
#include "host/camera.h"
#include "host/shake.h"
#include "host/runtime.h"
#include "host/authored_lookup.h"
#include "host/ui_graphics.h"

namespace tabby {

namespace {
// Children of a level button.
constexpr int kCurrentMark = 0;
// These indexes follow the child order of the button object, so reordering its children means
// changing them here too.
constexpr int kSolvedMark = 1;
constexpr int kLabel = 2;
// An active overlay is the lock itself: LoadLevel(Text*) reads this child's state to decide
// whether a tap may start the level.
constexpr int kLockOverlay = 3;
constexpr int kNumberText = 4;

Text& LabelOf(GameObject* button, int child) { return RequiredComponent<Text>(ChildObject(button, child), "Text"); }

}  // namespace

// Returned by reference so that SetAddList can fill the list in place. A number outside 1 to 3
// falls through to the fourth pack, so callers keep to 1..kPackCount.
std::vector<GameObject*>& ManagerCanvas::PackList(int pack) {
    switch (pack) {
        case 1: return LevelN1;
        case 2: return LevelN2;
        case 3: return LevelN3;
        default: return LevelN4;
    }
}

const std::string& ManagerCanvas::MenuName(int pack) const {
    switch (pack) {
        case 1: return nameMenu1;
        case 2: return nameMenu2;
        case 3: return nameMenu3;
        default: return nameMenu4;
    }
}

// Walks pages, rows and buttons in child order, which thereby becomes the level order. Each button
// goes into both its pack's list and Level. It only appends, so it has to run once, before the
// methods that index these lists.
void ManagerCanvas::SetAddList() {
    Transform* roots[] = {transLevel1, transLevel2, transLevel3, transLevel4};
    for (int pack = 1; pack <= kPackCount; ++pack) {
        Transform* root = roots[pack - 1];
        std::vector<GameObject*>& list = PackList(pack);
        for (int page = 0; page < root->childCount(); ++page) {
            Transform* rows = root->GetChild(page);
            for (int row = 0; row < rows->childCount(); ++row) {
                Transform* buttons = rows->GetChild(row);
                for (int b = 0; b < buttons->childCount(); ++b) {
                    GameObject* button = buttons->GetChild(b)->gameObject();
                    Level.push_back(button);
                    list.push_back(button);
                }
            }
        }
    }
}

// Writes two numberings: kLabel restarts at 1 in each pack, while kNumberText runs on through all
// packs. With 60 buttons per pack, the first button of pack 2 gets LevelLabel(1) and the number
// 61.
void ManagerCanvas::SetLevelIndex() {
    for (int pack = 1; pack <= kPackCount; ++pack) {
        const std::vector<GameObject*>& list = PackList(pack);
        for (std::size_t p = 0; p < list.size(); ++p) LabelOf(list[p], kLabel).text = LevelLabel(static_cast<int>(p) + 1);
    }
    for (std::size_t n = 0; n < Level.size(); ++n) LabelOf(Level[n], kNumberText).text = std::to_string(n + 1);
}

void ManagerCanvas::SetTextMenu() {
    Text* texts[] = {textMenu1, textMenu2, textMenu3, textMenu4};
    for (int pack = 1; pack <= kPackCount; ++pack) texts[pack - 1]->text = MenuName(pack);
}

void ManagerCanvas::SetStarMenu() {
    Text* texts[] = {textStarMenu1, textStarMenu2, textStarMenu3, textStarMenu4};
    for (int pack = 1; pack <= kPackCount; ++pack) {
        texts[pack - 1]->text = std::to_string(Progress::SolvedCount(store(), pack)) + "/60";
    }
}

void ManagerCanvas::MathAmountStar() {
    indexAmountStar = Progress::StarTotal(store());
    amoutStar->text = std::to_string(indexAmountStar);
}

// The solved count of a pack is also the list position of its next level, as positions start at 0.
// With 5 solved, positions 0 to 4 show as solved and position 5, the sixth level, becomes current.
// Buttons after that keep the state they had.
void ManagerCanvas::SetUnLockLevel() {
    for (int pack = 1; pack <= kPackCount; ++pack) {
        const std::vector<GameObject*>& list = PackList(pack);
        std::size_t solved = static_cast<std::size_t>(Progress::SolvedCount(store(), pack));
        // A level solved since the list was last set loses its current frame: one current
        // level per list, the player's next one.
        for (std::size_t p = 0; p < solved && p < list.size(); ++p) {
            ChildObject(list[p], kLockOverlay)->SetActive(false);
            ChildObject(list[p], kSolvedMark)->SetActive(true);
            ChildObject(list[p], kCurrentMark)->SetActive(false);
        }
        // A fully solved pack has no next level, and indexing with its count would run past the
        // end of the list.
        if (solved < list.size()) {
            GameObject* next = list[solved];
            ChildObject(next, kLockOverlay)->SetActive(false);
            ChildObject(next, kSolvedMark)->SetActive(false);
            ChildObject(next, kCurrentMark)->SetActive(true);
        }
    }
    // The marker is a child of the lock overlay, so only locked levels show it.
    for (int position : kLockMarkerPositions) {
        for (int pack = 1; pack <= kPackCount; ++pack) {
            const std::vector<GameObject*>& list = PackList(pack);
            // Marker positions count from 0 within a pack; a list too short for one is passed
            // over.
            if (static_cast<std::size_t>(position) < list.size()) {
                ChildObject(ChildObject(list[static_cast<std::size_t>(position)], kLockOverlay), 0)->SetActive(true);
            }
        }
    }
}

void ManagerCanvas::MenuPackGame(int index) {
    if (index < 1 || index > kPackCount) return;
    textLevel->text = MenuName(index);
    // Packs 2 to 4 travel as negative numbers because the positive ones are taken: 3 would mean
    // kBackMenuPack, so pack 3 is sent as -3.
    StartFade(index == 1 ? PanelEffect::kPack1 : -index);
}

void ManagerCanvas::MenuPackControl(int code) {
    objMenu->SetActive(false);
    objLevel->SetActive(true);
    // Undoes the coding of MenuPackGame: kPack1 gives 1, -3 gives 3, and an unknown code gives 0,
    // which opens no list.
    int pack = code == PanelEffect::kPack1 ? 1 : (code <= -2 && code >= -kPackCount ? -code : 0);
    if (pack != 0) ShowLevelList(pack);
}

// Only shows a list and hides none; LoadLevelControl and BackLevelControl hide them all. A pack of
// 0 wraps to a huge index in the cast and fails the range check.
void ManagerCanvas::ShowLevelList(int pack) {
    std::size_t at = static_cast<std::size_t>(pack - 1);
    if (at < objLevels.size()) objLevels[at]->SetActive(true);
}

// Handles a tap on a level button. The level number comes from the text itself, and the text's
// parent must be the button, since the lock overlay and the Shake are looked up there.
void ManagerCanvas::LoadLevel(Text* text) {
    int level = 0;
    const std::string& digits = RequiredField(text, "LevelBtn.number").text;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // Both checks are needed: from_chars reads "12a" as 12 without an error and stops at the "a",
    // so the end pointer must also have reached the end of the text. Empty text is reported as an
    // error.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        runtime().log().LogError("level button text is not a level number: " + digits);
        return;
    }
    // Checked before the number is taken: a tap on a locked level while a fade toward an
    // open one is under way must not turn that fade into a start of the locked level.
    GameObject* button = &RequiredField(ParentObject(text->gameObject()), "LevelBtn.number's button");
    if (ChildObject(button, kLockOverlay)->activeSelf()) {
        // Locked: the button shakes its head and the lock clicks.
        RequiredComponent<Shake>(button, "Shake").Play();
        ManagerMusic::Instance.Required("ManagerMusic").LockSound();
        return;
    }
    // Set before the fade starts, because LoadLevelControl reads it once the screen is covered.
    indexLevel = level;
    StartFade(PanelEffect::kLoadLevel);
}

void ManagerCanvas::LoadLevelControl() {
    for (GameObject* list : objLevels) list->SetActive(false);
    objLevel->SetActive(false);
    objGamePlay->SetActive(true);
    StartLevel(indexLevel);
}

// What every start of a level from the menus does once the play screen is up.
void ManagerCanvas::StartLevel(int index) {
    ScheduleGoFly();
    // WinPanel sets this lock, and BtnReload ignores presses while it holds.
    lockControl = false;
    Manager::Instance.Required("Manager").LoadLevel(index);
}

void ManagerCanvas::PlayNow() { StartFade(PanelEffect::kPlayNow); }

// Runs while the fade covers the screen. The level is chosen only now, from the stored solved
// counts, and started without a second fade.
void ManagerCanvas::PlayNowControl() {
    objStart->SetActive(false);
    ScheduleGoFly();
    lockControl = false;
    LoadLevel(ChooseLevelPlayNow());
}

// Uses the same rule and the same counts as PlayNowLabel, so the level started is the one named on
// the button.
int ManagerCanvas::ChooseLevelPlayNow() {
    indexValuePlayNow = PlayNowLevel(Progress::AllSolvedCounts(store()));
    return indexValuePlayNow;
}

// Unlike the Text overload, this one starts the level at once, with no lock check and no fade.
void ManagerCanvas::LoadLevel(int index) {
    indexLevel = index;
    objGamePlay->SetActive(true);
    StartLevel(indexLevel);
}

void ManagerCanvas::SetTextGamePlay(int level) {
    // A level without a title leaves the previous text standing.
    if (auto title = LevelTitle(level)) namelevelGamePlaytext->text = *title;
}

// Level -1 hides both intro objects, while 1 and 2 show their own. Other numbers change nothing,
// so an intro already shown stays until -1 is passed.
void ManagerCanvas::IntroLevel(int level) {
    switch (level) {
        case -1:
            objIntroLevel1->SetActive(false);
            objIntroLevel2->SetActive(false);
            break;
        case 1: objIntroLevel1->SetActive(true); break;
        case 2: objIntroLevel2->SetActive(true); break;
        default: break;
    }
}

void ManagerCanvas::EnbCameraSize() {
    // Depends on indexLevel, which must already name the level being shown.
    mainCamera->orthographicSize = CameraSizeForLevel(indexLevel);
}

void ManagerCanvas::DisCameraSize() {
    mainCamera->orthographicSize = kMenuCameraSize;
}

}  // namespace tabby
