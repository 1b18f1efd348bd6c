#include "flow/ManagerCanvas.h"

#include "audio/ManagerMusic.h"
#include "flow/PanelEffect.h"
#include "flow/progress.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/settings_store.h"
#include "services/FBAPI.h"

namespace tabby {

namespace {
// The go banner follows a level start by this much game time.
constexpr float kGoFlyDelay = 0.5f;
}  // namespace

void ManagerCanvas::OnCreate() {
    Instance.Claim(this);
    Progress::RunStartup(store(), isResetDatat, isUnlockLevel);
}

void ManagerCanvas::OnFirstActive() {
    BindButtons();
    SetSound();
    SetAddList();
    SetLevelIndex();
    SetTextMenu();
    SetStarMenu();
    SetTextHint();
    remoteSettings_ = runtime().services().Find<RemoteSettings>();
    if (remoteSettings_) remoteListener_ = remoteSettings_->AddUpdateListener([this] { HandleRemoteSettingsUpdate(); });
    HandleRemoteSettingsUpdate();
}

void ManagerCanvas::OnDestroy() {
    // A reloaded scene brings a new controller; the old one must not hear updates.
    if (remoteSettings_) remoteSettings_->RemoveUpdateListener(remoteListener_);
    remoteSettings_ = nullptr;
    Instance.Release(this);
}

SettingsStore& ManagerCanvas::store() const { return runtime().services().Get<SettingsStore>(); }

void ManagerCanvas::BindButtons() {
    auto bind = [](Button* button, std::function<void()> action) {
        if (button) button->onClick().AddListener(std::move(action));
    };
    bind(btnMenu, [this] { MenuGame(); });
    bind(btnBackMenuPack, [this] { BackMenuPackGame(); });
    for (std::size_t i = 0; i < btnMenuPacks.size(); ++i) {
        int pack = static_cast<int>(i) + 1;
        bind(btnMenuPacks[i], [this, pack] {
            if (ManagerMusic::Instance) ManagerMusic::Instance->ButtonSound();
            MenuPackGame(pack);
        });
    }
    bind(btnBackLevel, [this] { BackLevelGame(); });
    bind(btnBackMenuFromGamePlay, [this] { BackLevelGameFromGamePlay(); });
    bind(btnEnbPauseGamePlay, [this] { SetOpenPause(true); });
    bind(btnEnbPauseStartGame, [this] { SetOpenPause(false); });
    bind(btnDisPause, [this] { SetDisPause(); });
    bind(btnPlayNow, [this] { PlayNow(); });
    bind(btnReload, [this] { BtnReload(); });
    bind(btnShop, [this] { EnbShop(); });
    bind(btnPlusShop, [this] { EnbShop(); });
    bind(btnOutShop, [this] { OutShop(); });
    bind(btnOkGift, [this] { SetCloseGift(); });
}

// The click sound follows each single button's own action.
void ManagerCanvas::SetSound() {
    for (Button* button : {btnMenu, btnBackMenuPack, btnBackLevel, btnBackMenuFromGamePlay, btnEnbPauseGamePlay,
                           btnEnbPauseStartGame, btnDisPause, btnPlayNow, btnReload, btnShop, btnPlusShop, btnOutShop,
                           btnOkGift}) {
        if (button == nullptr) continue;
        button->onClick().AddListener([] {
            if (ManagerMusic::Instance) ManagerMusic::Instance->ButtonSound();
        });
    }
}

void ManagerCanvas::StartFade(int code) {
    if (panelEffect == nullptr || panelFade == nullptr) return;
    panelEffect->indexDir = code;
    panelFade->SetActive(true);  // already shown: the running fade goes on with the new code
}

bool ManagerCanvas::IsFading() const { return panelFade != nullptr && panelFade->activeInHierarchy(); }

void ManagerCanvas::SetTimeScale(float scale) { runtime().time().SetTimeScale(scale); }

void ManagerCanvas::PostEvent(const std::string& name) {
    if (FBAPI::Instance) FBAPI::Instance->PostEvent(std::to_string(vesion) + name);
}

void ManagerCanvas::ScheduleGoFly() {
    Invoke(kGoFlyCall, kGoFlyDelay, [this] { SetGoFly(); });
}

}  // namespace tabby
