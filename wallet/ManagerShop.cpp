#include "wallet/ManagerShop.h"

#include <string>

#include "flow/ManagerCanvas.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/wall_clock.h"
#include "services/API.h"

namespace tabby {

void ManagerShop::OnCreate() {
    Instance.Claim(this);
    timerReward = defaultTimerReward;
    rewardCallback_ = [](bool rewarded) {
        if (!rewarded || Instance == nullptr) return;
        Instance->DisIgRewardVideo();
        Instance->ReciveCoin(kVideoCoins);
    };
}

void ManagerShop::OnDestroy() { Instance.Release(this); }

void ManagerShop::OnFirstActive() {
    if (btnOkRecive) btnOkRecive->onClick().AddListener([this] { OkRecive(); });
    if (btnRewardCoin) btnRewardCoin->onClick().AddListener([this] { RewardVideo(); });
    currentBegin = currentDate = Now();
}

// The blocker's own flag is the offer's state: it sits on the shop panel, which is closed
// whenever a level is won, and the check must still see the offer as closed then.
bool ManagerShop::offerClosed() const { return blurRewardVideo != nullptr && blurRewardVideo->activeSelf(); }

std::int64_t ManagerShop::Now() const { return runtime().services().Get<WallClock>().NowTicks(); }

void ManagerShop::RewardVideo() {
    if (offerClosed()) return;
    if (API::Ins) API::Ins->ShowRewardedVideo(rewardCallback_);
}

void ManagerShop::ReciveCoin(int amount) {
    if (objNotAds) objNotAds->SetActive(false);
    if (ManagerCanvas::Instance) ManagerCanvas::Instance->SetTextHintPlus(amount);
    if (objNotAds) objNotAds->SetActive(true);
    if (reciveTextNotAds) {
        reciveTextNotAds->text = "You got " + std::to_string(amount) + (amount == 1 ? " coin" : " coins");
    }
    if (objRecivePanel) objRecivePanel->SetActive(true);
}

void ManagerShop::OkRecive() {
    if (objRecivePanel) objRecivePanel->SetActive(false);
}

void ManagerShop::CheckRewardVideo() {
    if (!offerClosed()) return;
    currentDate = Now();
    seconds = static_cast<double>(currentDate - currentBegin) / static_cast<double>(kTicksPerSecond);
    if (!(seconds > static_cast<double>(timerReward))) return;
    seconds = 0;
    currentBegin = currentDate;
    if (API::Ins && API::Ins->IsRewardVideoAvailable()) EnbIgRewardVideo();
}

void ManagerShop::DisIgRewardVideo() {
    if (blurRewardVideo) blurRewardVideo->SetActive(true);
}

void ManagerShop::EnbIgRewardVideo() {
    if (blurRewardVideo) blurRewardVideo->SetActive(false);
}

void ManagerShop::RewardVideoSuscess() {
    DisIgRewardVideo();
    ReciveCoin(kVideoCoins);
}

}  // namespace tabby
