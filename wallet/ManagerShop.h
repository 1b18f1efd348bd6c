#pragma once
// The coin wallet's rewarded videos: the reward button with its blocker, the offer's
// cool-down on the local wall clock, and the panel that confirms a grant.

#include <cstdint>
#include <functional>

#include "host/authored_lookup.h"
#include "host/component.h"
#include "host/single_instance.h"

namespace tabby {

class Button;
class GameObject;
class Text;

class ManagerShop : public Component {
public:
    inline static SingleInstance<ManagerShop> Instance;
    static constexpr int kVideoCoins = 25;

    Button* btnOkRecive = nullptr;
    Button* btnRewardCoin = nullptr;
    GameObject* objRecivePanel = nullptr;
    GameObject* objNotAds = nullptr;
    Text* reciveTextNotAds = nullptr;
    float defaultTimerReward = 60;  // seconds, when remote settings give none
    float timerReward = 60;         // the cool-down in force
    GameObject* blurRewardVideo = nullptr;  // while active the offer is closed
    std::int64_t currentBegin = 0;  // wall-clock ticks: the cool-down's reference time
    std::int64_t currentDate = 0;   // wall-clock ticks of the last check
    double seconds = 0;             // elapsed seconds at the last check

    void RewardVideo();
    void ReciveCoin(int amount);
    void OkRecive();
    void CheckRewardVideo();
    void DisIgRewardVideo();
    void RewardVideoSuscess();

    // Every reference field the scene has to wire, by name (checked when it is created).
    std::vector<AuthoredReference> References() const;

protected:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroy() override;

private:
    void EnbIgRewardVideo();
    std::int64_t Now() const;
    bool offerClosed() const;

    std::function<void(bool)> rewardCallback_;  // made once, handed to every request
};

}  // namespace tabby
