// ManagerCanvas: the coin counter, the shop panel and the remote cool-down.
#include "common/progress_keys.h"
#include "flow/ManagerCanvas.h"
#include "host/authored_lookup.h"
#include "host/ui_graphics.h"
#include "host/animator.h"
#include "host/random_source.h"
#include "host/runtime.h"
#include "host/settings_store.h"
#include "wallet/ManagerShop.h"

namespace tabby {

namespace {
constexpr const char* kTimeRewardKey = "timeReward";
constexpr int kShopVariants = 3;
}  // namespace

void ManagerCanvas::SetTextHint() { textHint->text = std::to_string(store().GetInt(ProgressKeys::kHint)); }

// Stored and saved first, then shown as read back, so the display never runs ahead of it.
void ManagerCanvas::StoreCoins(int value) {
    store().SetInt(ProgressKeys::kHint, value);
    store().Flush();
    SetTextHint();
}

void ManagerCanvas::SetTextHint(int minus) { StoreCoins(store().GetInt(ProgressKeys::kHint, 0) - minus); }

void ManagerCanvas::SetTextHintPlus(int plus) { StoreCoins(plus + store().GetInt(ProgressKeys::kHint, 0)); }

void ManagerCanvas::EnbShop() {
    if (objShopPanel->activeInHierarchy()) return;
    indexRandomShop = runtime().services().Get<RandomSource>().Range(1, kShopVariants + 1);
    objShopPanel->SetActive(true);
    // After the activation, which resets the animator's parameters.
    animShop->SetInteger("Int", indexRandomShop);
    SetTimeScale(0);
}

void ManagerCanvas::OutShop() {
    animShop->SetInteger("Int", 0);
    animShop->SetTrigger("Out");
}

void ManagerCanvas::DisShop() {
    SetTimeScale(1);
    objShopPanel->SetActive(false);
}

void ManagerCanvas::HandleRemoteSettingsUpdate() {
    ManagerShop& shop = *managerShop;
    shop.timerReward = remoteSettings_ ? remoteSettings_->GetFloat(kTimeRewardKey, shop.defaultTimerReward)
                                       : shop.defaultTimerReward;
}

}  // namespace tabby
