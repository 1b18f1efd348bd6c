// ManagerCanvas: the pack menu, the level lists and starting a level.
#include <charconv>

#include "board/Manager.h"
#include "common/progress_keys.h"
#include "flow/ManagerCanvas.h"
#include "flow/PanelEffect.h"
#include "flow/level_rules.h"
#include "flow/progress.h"
#include "host/camera.h"
#include "host/runtime.h"
#include "flow/authored_objects.h"
#include "host/ui_graphics.h"

namespace tabby {

namespace {
// Children of a level button.
constexpr int kCurrentMark = 0;
constexpr int kSolvedMark = 1;
constexpr int kLabel = 2;
constexpr int kLockOverlay = 3;
constexpr int kNumberText = 4;

}  // namespace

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

void ManagerCanvas::SetAddList() {
    Transform* roots[] = {transLevel1, transLevel2, transLevel3, transLevel4};
    for (int pack = 1; pack <= kPackCount; ++pack) {
        Transform* root = roots[pack - 1];
        if (root == nullptr) continue;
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

void ManagerCanvas::SetLevelIndex() {
    for (int pack = 1; pack <= kPackCount; ++pack) {
        const std::vector<GameObject*>& list = PackList(pack);
        for (std::size_t p = 0; p < list.size(); ++p) SetText(ChildText(list[p], kLabel), LevelLabel(static_cast<int>(p) + 1));
    }
    for (std::size_t n = 0; n < Level.size(); ++n) SetText(ChildText(Level[n], kNumberText), std::to_string(n + 1));
}

void ManagerCanvas::SetTextMenu() {
    Text* texts[] = {textMenu1, textMenu2, textMenu3, textMenu4};
    for (int pack = 1; pack <= kPackCount; ++pack) SetText(texts[pack - 1], MenuName(pack));
}

void ManagerCanvas::SetStarMenu() {
    Text* texts[] = {textStarMenu1, textStarMenu2, textStarMenu3, textStarMenu4};
    for (int pack = 1; pack <= kPackCount; ++pack) {
        SetText(texts[pack - 1], std::to_string(Progress::SolvedCount(store(), pack)) + "/60");
    }
}

void ManagerCanvas::MathAmountStar() {
    indexAmountStar = Progress::StarTotal(store());
    SetText(amoutStar, std::to_string(indexAmountStar));
}

void ManagerCanvas::SetUnLockLevel() {
    for (int pack = 1; pack <= kPackCount; ++pack) {
        const std::vector<GameObject*>& list = PackList(pack);
        std::size_t solved = static_cast<std::size_t>(Progress::SolvedCount(store(), pack));
        // A level solved since the list was last set loses its current frame: one current
        // level per list, the player's next one.
        for (std::size_t p = 0; p < solved && p < list.size(); ++p) {
            Child(list[p], kLockOverlay)->SetActive(false);
            Child(list[p], kSolvedMark)->SetActive(true);
            Child(list[p], kCurrentMark)->SetActive(false);
        }
        if (solved < list.size()) {
            GameObject* next = list[solved];
            Child(next, kLockOverlay)->SetActive(false);
            Child(next, kSolvedMark)->SetActive(false);
            Child(next, kCurrentMark)->SetActive(true);
        }
    }
    // The marker is a child of the lock overlay, so only locked levels show it.
    for (int position : kLockMarkerPositions) {
        for (int pack = 1; pack <= kPackCount; ++pack) {
            const std::vector<GameObject*>& list = PackList(pack);
            if (static_cast<std::size_t>(position) < list.size()) {
                Child(Child(list[static_cast<std::size_t>(position)], kLockOverlay), 0)->SetActive(true);
            }
        }
    }
}

void ManagerCanvas::MenuPackGame(int index) {
    if (index < 1 || index > kPackCount) return;
    SetText(textLevel, MenuName(index));
    StartFade(index == 1 ? PanelEffect::kPack1 : -index);
}

void ManagerCanvas::MenuPackControl(int code) {
    SetActive(objMenu, false);
    SetActive(objLevel, true);
    int pack = code == PanelEffect::kPack1 ? 1 : (code <= -2 && code >= -kPackCount ? -code : 0);
    if (pack != 0) ShowLevelList(pack);
}

void ManagerCanvas::ShowLevelList(int pack) {
    std::size_t at = static_cast<std::size_t>(pack - 1);
    if (at < objLevels.size()) SetActive(objLevels[at], true);
}

void ManagerCanvas::LoadLevel(Text* text) {
    if (text == nullptr) return;
    int level = 0;
    const std::string& digits = text->text;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        runtime().log().LogError("level button text is not a level number: " + digits);
        return;
    }
    // Checked before the number is taken: a tap on a locked level while a fade toward an
    // open one is under way must not turn that fade into a start of the locked level.
    Transform* button = text->transform()->parent();
    if (button && button->GetChild(kLockOverlay)->gameObject()->activeSelf()) return;
    indexLevel = level;
    StartFade(PanelEffect::kLoadLevel);
}

void ManagerCanvas::LoadLevelControl() {
    for (GameObject* list : objLevels) SetActive(list, false);
    SetActive(objLevel, false);
    SetActive(objGamePlay, true);
    StartLevel(indexLevel);
}

// What every start of a level from the menus does once the play screen is up.
void ManagerCanvas::StartLevel(int index) {
    ScheduleGoFly();
    lockControl = false;
    if (Manager::Instance) Manager::Instance->LoadLevel(index);
}

void ManagerCanvas::PlayNow() { StartFade(PanelEffect::kPlayNow); }

void ManagerCanvas::PlayNowControl() {
    SetActive(objStart, false);
    ScheduleGoFly();
    lockControl = false;
    LoadLevel(ChooseLevelPlayNow());
}

int ManagerCanvas::ChooseLevelPlayNow() {
    indexValuePlayNow = PlayNowLevel(Progress::AllSolvedCounts(store()));
    return indexValuePlayNow;
}

void ManagerCanvas::LoadLevel(int index) {
    indexLevel = index;
    SetActive(objGamePlay, true);
    StartLevel(indexLevel);
}

void ManagerCanvas::SetTextGamePlay(int level) {
    if (auto title = LevelTitle(level)) SetText(namelevelGamePlaytext, *title);
}

void ManagerCanvas::IntroLevel(int level) {
    switch (level) {
        case -1:
            SetActive(objIntroLevel1, false);
            SetActive(objIntroLevel2, false);
            break;
        case 1: SetActive(objIntroLevel1, true); break;
        case 2: SetActive(objIntroLevel2, true); break;
        default: break;
    }
}

void ManagerCanvas::EnbCameraSize() {
    if (mainCamera) mainCamera->orthographicSize = CameraSizeForLevel(indexLevel);
}

void ManagerCanvas::DisCameraSize() {
    if (mainCamera) mainCamera->orthographicSize = kMenuCameraSize;
}

}  // namespace tabby
