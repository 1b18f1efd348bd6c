#pragma once
// The coin wallet. This file holds the part the board relies on: the rewarded-video offer and
// its cool-down check.

#include <cstdint>

#include "host/component.h"

namespace tabby {

class GameObject;

class ManagerShop : public Component {
public:
    static ManagerShop* Instance;

    // Authored.
    GameObject* blurRewardVideo = nullptr;  // while active, the offer is closed
    float defaultTimerReward = 0;           // seconds, used when remote settings give none

    float timerReward = 0;               // the cool-down in force, seconds
    std::int64_t currentBegin = 0;       // wall-clock ticks the cool-down counts from
    std::int64_t currentDate = 0;        // wall-clock ticks of the last check
    double seconds = 0;                  // elapsed seconds measured by the last check

    // Opens the offer once the cool-down has passed and a video is ready.
    void CheckRewardVideo();

protected:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroy() override;

private:
    void EnbIgRewardVideo();
};

}  // namespace tabby
