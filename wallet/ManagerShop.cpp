#include "wallet/ManagerShop.h"

#include "host/game_object.h"
#include "host/runtime.h"
#include "host/wall_clock.h"
#include "services/API.h"

namespace tabby {

ManagerShop* ManagerShop::Instance = nullptr;

void ManagerShop::OnCreate() {
    Instance = this;
    timerReward = defaultTimerReward;
}

void ManagerShop::OnFirstActive() {
    currentBegin = runtime().services().Get<WallClock>().NowTicks();
    currentDate = currentBegin;
}

void ManagerShop::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ManagerShop::CheckRewardVideo() {
    if (!blurRewardVideo->activeInHierarchy()) return;
    currentDate = runtime().services().Get<WallClock>().NowTicks();
    seconds = static_cast<double>(currentDate - currentBegin) / static_cast<double>(kTicksPerSecond);
    if (!(seconds > timerReward)) return;
    seconds = 0;
    currentBegin = currentDate;
    if (API::Ins != nullptr && API::Ins->IsRewardVideoAvailable()) EnbIgRewardVideo();
}

void ManagerShop::EnbIgRewardVideo() { blurRewardVideo->SetActive(false); }

}  // namespace tabby
