#include "wallet/ManagerShop.h"

#include <string>

#include "flow/ManagerCanvas.h"
#include "host/button.h"
#include "host/runtime.h"
#include "host/ui_graphics.h"
#include "host/wall_clock.h"
#include "services/API.h"
#include "wallet/CoinFlight.h"

namespace tabby {

// A scene that leaves a reference unset gets an error naming it, and no wallet.
void ManagerShop::OnCreate() {
    RequireReferences("ManagerShop", References());
    Instance.Claim(this);
    timerReward = defaultTimerReward;
    rewardCallback_ = [](bool rewarded) {
        if (!rewarded || Instance == nullptr) return;
        Instance->DisIgRewardVideo();
        Instance->ReciveCoin(kVideoCoins);
    };
}

void ManagerShop::OnDestroy() { Instance.Release(this); }

std::vector<AuthoredReference> ManagerShop::References() const {
    return {{"btnOkRecive", btnOkRecive},       {"btnRewardCoin", btnRewardCoin},       {"objRecivePanel", objRecivePanel},
            {"objNotAds", objNotAds},           {"reciveTextNotAds", reciveTextNotAds}, {"blurRewardVideo", blurRewardVideo}};
}

void ManagerShop::OnFirstActive() {
    if (Instance != this) return;  // not wired
    btnOkRecive->onClick().AddListener([this] { OkRecive(); });
    btnRewardCoin->onClick().AddListener([this] { RewardVideo(); });
    currentBegin = currentDate = Now();
}

// The blocker's own flag is the offer's state: it sits on the shop panel, which is closed
// whenever a level is won, and the check must still see the offer as closed then.
bool ManagerShop::offerClosed() const { return blurRewardVideo->activeSelf(); }

std::int64_t ManagerShop::Now() const { return runtime().services().Get<WallClock>().NowTicks(); }

void ManagerShop::RewardVideo() {
    if (offerClosed()) return;
    if (API::Ins) API::Ins->ShowRewardedVideo(rewardCallback_);
}

void ManagerShop::ReciveCoin(int amount) {
    objNotAds->SetActive(false);
    ManagerCanvas::Instance.Required("ManagerCanvas").SetTextHintPlus(amount);
    objNotAds->SetActive(true);
    reciveTextNotAds->text = "You got " + std::to_string(amount) + (amount == 1 ? " coin" : " coins");
    objRecivePanel->SetActive(true);
    CoinFlight::Instance.Required("CoinFlight").Fly(*objNotAds);
}

void ManagerShop::OkRecive() {
    objRecivePanel->SetActive(false);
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
    blurRewardVideo->SetActive(true);
}

void ManagerShop::EnbIgRewardVideo() {
    blurRewardVideo->SetActive(false);
}

void ManagerShop::RewardVideoSuscess() {
    DisIgRewardVideo();
    ReciveCoin(kVideoCoins);
}

}  // namespace tabby
