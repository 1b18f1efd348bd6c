/*
 * Sets up and tears down the screens controller, and holds the small helpers for fades, time
 * scale, analytics events and the go banner. Creation checks the scene's references, claims the
 * shared instance and runs the progress start-up. First activation then wires the buttons, fills
 * the menus and subscribes to remote settings, and destruction undoes the subscription and the
 * claim. Button listeners capture the controller itself and call its operations directly.
 */
#include "flow/ManagerCanvas.h"

#include "host/authored_lookup.h"
#include "host/ui_graphics.h"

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

// A scene that leaves a reference unset gets an error naming it, and no screens controller.
void ManagerCanvas::OnCreate() {
    RequireReferences("ManagerCanvas", References());
    Instance.Claim(this);
    Progress::RunStartup(store(), isResetDatat, isUnlockLevel);
}

std::vector<AuthoredReference> ManagerCanvas::References() const {
    std::vector<AuthoredReference> references{
        {"mainCamera", mainCamera}, {"objStart", objStart}, {"objMenu", objMenu}, {"textMenu1", textMenu1},
        {"textMenu2", textMenu2}, {"textMenu3", textMenu3}, {"textMenu4", textMenu4},
        {"textStarMenu1", textStarMenu1}, {"textStarMenu2", textStarMenu2}, {"textStarMenu3", textStarMenu3},
        {"textStarMenu4", textStarMenu4}, {"amoutStar", amoutStar}, {"objLevel", objLevel}, {"textLevel", textLevel},
        {"transLevel1", transLevel1}, {"transLevel2", transLevel2}, {"transLevel3", transLevel3},
        {"transLevel4", transLevel4}, {"objGamePlay", objGamePlay}, {"namelevelGamePlaytext", namelevelGamePlaytext},
        {"objIntroLevel1", objIntroLevel1}, {"objIntroLevel2", objIntroLevel2}, {"panelFade", panelFade},
        {"panelEffect", panelEffect}, {"objPause", objPause}, {"objPauseGamePlay", objPauseGamePlay},
        {"objPauseStartGame", objPauseStartGame}, {"objWin", objWin}, {"objGoPerfect", objGoPerfect},
        {"textPercentGift", textPercentGift}, {"giftSegments", giftSegments},
        {"objGiftTextNotOpen", objGiftTextNotOpen}, {"objGiftOpen", objGiftOpen},
        {"blurNext", blurNext}, {"objRatting", objRatting},
        {"objPackComplete", objPackComplete}, {"textPackComplete", textPackComplete}, {"textPackNext", textPackNext},
        {"objGameComplete", objGameComplete}, {"objLeave", objLeave}, {"objShopPanel", objShopPanel},
        {"animShop", animShop}, {"textHint", textHint}, {"managerShop", managerShop}, {"btnMenu", btnMenu},
        {"btnBackMenuPack", btnBackMenuPack}, {"btnBackLevel", btnBackLevel},
        {"btnBackMenuFromGamePlay", btnBackMenuFromGamePlay}, {"btnEnbPauseGamePlay", btnEnbPauseGamePlay},
        {"btnEnbPauseStartGame", btnEnbPauseStartGame}, {"btnDisPause", btnDisPause}, {"btnPlayNow", btnPlayNow},
        {"btnReload", btnReload}, {"btnShop", btnShop}, {"btnPlusShop", btnPlusShop}, {"btnOutShop", btnOutShop},
        {"btnOkGift", btnOkGift}};
    // One button per pack and one list per pack; a short list leaves the last ones unset.
    for (std::size_t pack = 0; pack < kPackCount; ++pack) {
        // A list that is too short yields a null entry here, so it is reported like any unset
        // field instead of being indexed past its end.
        references.push_back({"btnMenuPacks[]", pack < btnMenuPacks.size() ? btnMenuPacks[pack] : nullptr});
        references.push_back({"objLevels[]", pack < objLevels.size() ? objLevels[pack] : nullptr});
    }
    return references;
}

void ManagerCanvas::OnFirstActive() {
    // A controller that does not hold the instance stops before touching its references, as
    // BindButtons and the fade helpers use them without null checks.
    if (Instance != this) return;  // not wired
    // Has to come before SetSound: listeners are added in this order, and the click sound is meant
    // to come after the action.
    BindButtons();
    SetSound();
    SetAddList();
    SetLevelIndex();
    SetTextMenu();
    SetStarMenu();
    SetTextHint();
    // The service may be absent. The handler is still called once below, so the controller does
    // not wait for a first update to run it.
    remoteSettings_ = runtime().services().Find<RemoteSettings>();
    if (remoteSettings_) remoteListener_ = remoteSettings_->AddUpdateListener([this] { HandleRemoteSettingsUpdate(); });
    HandleRemoteSettingsUpdate();
}

void ManagerCanvas::OnDestroy() {
    // A reloaded scene brings a new controller; the old one must not hear updates.
    if (remoteSettings_) remoteSettings_->RemoveUpdateListener(remoteListener_);
    // Stays null when first activation returned early or found no service, in which case there was
    // no listener to remove.
    remoteSettings_ = nullptr;
    Instance.Release(this);
}

SettingsStore& ManagerCanvas::store() const { return runtime().services().Get<SettingsStore>(); }

void ManagerCanvas::BindButtons() {
    auto bind = [](Button* button, std::function<void()> action) { button->onClick().AddListener(std::move(action)); };
    bind(btnMenu, [this] { MenuGame(); });
    bind(btnBackMenuPack, [this] { BackMenuPackGame(); });
    for (std::size_t i = 0; i < btnMenuPacks.size(); ++i) {
        // Packs count from 1 while the list counts from 0. The number is captured by value, so
        // each button keeps its own pack after the loop moves on.
        int pack = static_cast<int>(i) + 1;
        bind(btnMenuPacks[i], [this, pack] {
            // Pack buttons play their click here, before the action; SetSound leaves them out, so
            // the sound is not played twice.
            ManagerMusic::Instance.Required("ManagerMusic").ButtonSound();
            MenuPackGame(pack);
        });
    }
    bind(btnBackLevel, [this] { BackLevelGame(); });
    bind(btnBackMenuFromGamePlay, [this] { BackLevelGameFromGamePlay(); });
    // The flag tells which screen asked for the pause: true from the play screen, false from the
    // start screen.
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
    // A button added to BindButtons needs an entry here as well, or it stays silent.
    for (Button* button : {btnMenu, btnBackMenuPack, btnBackLevel, btnBackMenuFromGamePlay, btnEnbPauseGamePlay,
                           btnEnbPauseStartGame, btnDisPause, btnPlayNow, btnReload, btnShop, btnPlusShop, btnOutShop,
                           btnOkGift}) {
        button->onClick().AddListener([] {
            ManagerMusic::Instance.Required("ManagerMusic").ButtonSound();
        });
    }
}

void ManagerCanvas::StartFade(int code) {
    // Set before the panel is activated, so that whatever activation sets off already finds the
    // new code.
    panelEffect->indexDir = code;
    panelFade->SetActive(true);  // already shown: the running fade goes on with the new code
}

// The active panel is itself the sign of a running fade; no separate flag is kept. ManagerBack
// asks this to ignore the back key meanwhile.
bool ManagerCanvas::IsFading() const { return panelFade->activeInHierarchy(); }

void ManagerCanvas::SetTimeScale(float scale) { runtime().time().SetTimeScale(scale); }

void ManagerCanvas::PostEvent(const std::string& name) {
    // The number goes straight before the name with no separator: with `vesion` 1, an event "Win"
    // is sent as "1Win".
    FBAPI::Instance.Required("FBAPI").PostEvent(std::to_string(vesion) + name);
}

void ManagerCanvas::ScheduleGoFly() {
    // Scheduled under a name, so that leaving the play screen can cancel a banner that has not
    // flown yet.
    Invoke(kGoFlyCall, kGoFlyDelay, [this] { SetGoFly(); });
}

}  // namespace tabby
