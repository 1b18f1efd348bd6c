#pragma once
// Rewarded videos without an ad network: a video "loads" for a moment after it is requested,
// and showing it covers the screen with a countdown. When the countdown ends the reward is
// reported; the button under it skips the video before that, or closes it after. Runs on
// real time, since the game clock may be stopped while the shop is open.

#include <string>

#include "host/advertising.h"
#include "host/component.h"

namespace tabby {

class Button;
class GameObject;
class Runtime;
class Text;

class RewardedVideoSimulator : public UpdatingComponent, public AdvertisingService {
public:
    struct Options {
        double loadSeconds = 1.5;
        double videoSeconds = 5;
    };

    // Builds the overlay (kept across scene loads) and returns the simulator on it.
    static RewardedVideoSimulator* Create(Runtime& runtime, Options options);

    void SetListener(Listener listener) override;
    void RequestRewardedVideo() override;
    bool IsRewardedVideoReady() const override { return ready_; }
    void ShowRewardedVideo() override;

    bool isShowing() const { return showing_; }
    GameObject* screen() const { return screen_; }
    Button* closeButton() const { return closeButton_; }
    const std::string& countdownText() const;

protected:
    void OnUpdate() override;

private:
    void Close();
    void ShowCountdown(int secondsLeft);

    Options options_;
    Listener listener_;
    GameObject* screen_ = nullptr;
    Text* countdown_ = nullptr;
    Text* closeLabel_ = nullptr;
    Button* closeButton_ = nullptr;
    bool loading_ = false;
    bool ready_ = false;
    bool showing_ = false;
    bool rewarded_ = false;
    double loadLeft_ = 0;
    double videoLeft_ = 0;
    int shownSeconds_ = -1;
};

}  // namespace tabby
