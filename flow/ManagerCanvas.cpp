#include "flow/ManagerCanvas.h"

#include <string>

#include "common/level_numbering.h"
#include "common/progress_keys.h"
#include "host/animator.h"
#include "host/camera.h"
#include "host/game_object.h"
#include "host/random_source.h"
#include "host/runtime.h"
#include "host/settings_store.h"
#include "host/ui_graphics.h"
#include "wallet/ManagerShop.h"

namespace tabby {

ManagerCanvas* ManagerCanvas::Instance = nullptr;

namespace {
constexpr float kPlayCameraSize = 6.0f;
constexpr float kLargeBoardCameraSize = 6.8f;  // packs 3 and 4 use the whole board
constexpr int kFirstLargeBoardLevel = 121;
}  // namespace

void ManagerCanvas::OnCreate() { Instance = this; }

void ManagerCanvas::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ManagerCanvas::SetTextGamePlay(int level) {
    if (level < 1 || level > kLevelCount || namelevelGamePlaytext == nullptr) return;
    namelevelGamePlaytext->text = std::string(PackName(PackOfLevel(level))) + " " + std::to_string(NumberInPack(level));
}

void ManagerCanvas::IntroLevel(int level) {
    if (level == -1) {
        objIntroLevel1->SetActive(false);
        objIntroLevel2->SetActive(false);
    } else if (level == 1) {
        objIntroLevel1->SetActive(true);
    } else if (level == 2) {
        objIntroLevel2->SetActive(true);
    }
}

void ManagerCanvas::EnbCameraSize() {
    mainCamera->orthographicSize = indexLevel >= kFirstLargeBoardLevel ? kLargeBoardCameraSize : kPlayCameraSize;
}

void ManagerCanvas::DisCameraSize() { mainCamera->orthographicSize = kPlayCameraSize; }

void ManagerCanvas::SetGoFly() {
    // Re-activating the banner restarts its animation with the go graphic showing.
    objGoPerfect->SetActive(false);
    Transform* graphics = objGoPerfect->transform()->GetChild(0);
    graphics->GetChild(0)->gameObject()->SetActive(false);
    graphics->GetChild(1)->gameObject()->SetActive(true);
    objGoPerfect->SetActive(true);
}

void ManagerCanvas::StoreCoins(int value) {
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    store.SetInt(ProgressKeys::kHint, value);
    store.Flush();
    SetTextHint();
}

void ManagerCanvas::SetTextHint() {
    textHint->text = std::to_string(runtime().services().Get<SettingsStore>().GetInt(ProgressKeys::kHint));
}

void ManagerCanvas::SetTextHint(int minus) {
    StoreCoins(runtime().services().Get<SettingsStore>().GetInt(ProgressKeys::kHint) - minus);
}

void ManagerCanvas::SetTextHintPlus(int plus) {
    StoreCoins(plus + runtime().services().Get<SettingsStore>().GetInt(ProgressKeys::kHint));
}

void ManagerCanvas::EnbShop() {
    if (objShopPanel->activeInHierarchy()) return;
    indexRandomShop = runtime().services().Get<RandomSource>().Range(1, 4);
    objShopPanel->SetActive(true);
    animShop->SetInteger("Int", indexRandomShop);
    runtime().time().SetTimeScale(0);  // the game clock stands still while the shop is open
}

void ManagerCanvas::WinPanel() {
    // Record the level as solved; a replay of an older level changes nothing.
    if (IsLevelNumber(indexLevel)) {
        SettingsStore& store = runtime().services().Get<SettingsStore>();
        const std::string_view key = ProgressKeys::SolvedCountKey(PackOfLevel(indexLevel));
        if (NumberInPack(indexLevel) > store.GetInt(key)) {
            store.SetInt(key, NumberInPack(indexLevel));
            store.Flush();
        }
    }
    lockControl = true;
    if (managerShop != nullptr) managerShop->CheckRewardVideo();
}

}  // namespace tabby
