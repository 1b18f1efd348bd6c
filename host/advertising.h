#pragma once
// The rewarded-video service. A video is requested (loaded in the background), asked about,
// and shown once it is ready. While it is shown the service reports, on the main thread, that
// the player earned the reward and, at the end, that the video was closed (with or without a
// reward before it).

#include <functional>

namespace tabby {

class AdvertisingService {
public:
    struct Listener {
        std::function<void()> onRewarded;
        std::function<void()> onClosed;
    };

    virtual ~AdvertisingService() = default;
    // Replaces the earlier listener; an empty function is not called.
    virtual void SetListener(Listener listener) = 0;
    // Starts loading a video unless one is ready or loading.
    virtual void RequestRewardedVideo() = 0;
    virtual bool IsRewardedVideoReady() const = 0;
    // Shows the ready video; does nothing when none is ready.
    virtual void ShowRewardedVideo() = 0;
};

}  // namespace tabby
