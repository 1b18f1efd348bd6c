/*
 * Passes game requests to whichever platform services are registered, looking each one up at the
 * time of use and doing without it when it is absent. The kept instance listens to the advertising
 * service, requests a rewarded video when first active and asks for another after each reward or
 * close. A video's outcome travels from the service's report through a coroutine to the stored
 * callback.
 */
#include "services/API.h"

#include <utility>

#include "host/advertising.h"
#include "host/analytics.h"
#include "host/game_object.h"
#include "host/links.h"
#include "host/runtime.h"
#include "host/share.h"
#include "host/toast.h"

namespace tabby {

void API::OnCreate() {
    // A later instance stops here, so it cannot replace the listener of the one that was kept.
    if (!Ins.KeepFirst(this)) return;
    if (AdvertisingService* ads = advertising()) {
        ads->SetListener({[this] { HandleRewarded(); }, [this] { HandleClosed(); }});
    }
}

void API::OnFirstActive() {
    if (Ins != this) return;
    if (AdvertisingService* ads = advertising()) ads->RequestRewardedVideo();
}

void API::OnDestroy() {
    if (Ins != this) return;
    // The listener's lambdas hold `this`, so they are taken back before the object goes away.
    if (AdvertisingService* ads = advertising()) ads->SetListener({});
    Ins.Release(this);
}

// Null when no advertising service is registered, so each caller checks the result.
AdvertisingService* API::advertising() const { return runtime().services().Find<AdvertisingService>(); }

void API::LogEvent(std::string_view name) {
    if (auto* sink = runtime().services().Find<AnalyticsSink>()) sink->RecordEvent(name);
}

std::string API::StorePage(std::string_view page) const {
    std::string url(page);
    url += "?id=";
    url += packageId;
    return url;
}

void API::ShareApp() {
    // Only platforms with a share sheet provide one; elsewhere the link is shown to copy.
    if (auto* share = runtime().services().Find<ShareSheet>()) {
        share->ShareText("", "text/plain", StorePage(storeWebUrl));
    } else {
        ShowToast("Share the game: " + StorePage(storeWebUrl), true);
    }
}

void API::RateApp() { OpenUrl(StorePage(storeAppUrl)); }

void API::OpenUrl(std::string_view url) {
    if (auto* links = runtime().services().Find<LinkOpener>()) {
        links->OpenUrl(url);
    } else {
        ShowToast(url, true);  // nothing here opens links: the player can still read it
    }
}

bool API::IsRewardVideoAvailable() const {
    const AdvertisingService* ads = advertising();
    return ads != nullptr && ads->IsRewardedVideoReady();
}

void API::ShowRewardedVideo(std::function<void(bool)> callback) {
    // The callback and the flag are set before the video is shown, so they are in place even if
    // the service reports back during that call.
    videoCallback_ = std::move(callback);
    triggerCompleteMethod = true;
    AdvertisingService* ads = advertising();
    if (ads != nullptr && ads->IsRewardedVideoReady()) ads->ShowRewardedVideo();
}

void API::HandleRewarded() {
    // Clearing the flag makes the close that follows a reward start no second delivery. A close
    // with the flag still set delivers false.
    triggerCompleteMethod = false;
    if (AdvertisingService* ads = advertising()) ads->RequestRewardedVideo();
    StartCoroutine(DeliverVideoResult(true));
}

void API::HandleClosed() {
    if (AdvertisingService* ads = advertising()) ads->RequestRewardedVideo();
    if (triggerCompleteMethod) StartCoroutine(DeliverVideoResult(false));
}

Routine API::DeliverVideoResult(bool rewarded) {
    // Waiting a frame lets the service's own report return before game code runs.
    co_await NextFrame{};
    // The callback is taken when the result arrives, so it runs at most once.
    std::function<void(bool)> callback = std::exchange(videoCallback_, nullptr);
    // Called from a local copy with the member already empty, so the callback may itself call
    // ShowRewardedVideo and store a new one.
    if (callback) callback(rewarded);
}

void API::ShowToast(std::string_view text, bool isLong) {
    // Without a toast service the text is dropped silently, including the link fallbacks of
    // ShareApp and OpenUrl.
    if (auto* toast = runtime().services().Find<Toast>()) toast->Show(text, isLong);
}

}  // namespace tabby
