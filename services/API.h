#pragma once
// The component that owns the platform services behind the facade: analytics, the rewarded
// video, store and web links, the share sheet and the toast. The first instance is kept for
// the whole run and survives scene reloads; a later one removes its own object.

#include <functional>
#include <string>
#include <string_view>

#include "host/component.h"
#include "host/single_instance.h"
#include "host/routine.h"

namespace tabby {

class AdvertisingService;

class API : public Component {
public:
    inline static SingleInstance<API> Ins;

    // Authored addresses. The store pages take the package identifier as the query key "id".
    std::string packageId;
    std::string storeAppUrl;  // the store app's details page
    std::string storeWebUrl;  // the same page on the web, which is what gets shared
    std::string URL_MORE_ANDROID;

    // Set while a shown video has not yet reported its reward.
    bool triggerCompleteMethod = false;

    void LogEvent(std::string_view name);
    void ShareApp();
    void RateApp();
    void OpenUrl(std::string_view url);

    bool IsRewardVideoAvailable() const;
    // `callback` replaces any earlier one and gets the outcome one frame after the service
    // reports it: true when the reward came before the close.
    void ShowRewardedVideo(std::function<void(bool)> callback);

    void ShowToast(std::string_view text, bool isLong);

    // "<page>?id=<package>"
    std::string StorePage(std::string_view page) const;

protected:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroy() override;

private:
    AdvertisingService* advertising() const;
    void HandleRewarded();
    void HandleClosed();
    Routine DeliverVideoResult(bool rewarded);

    std::function<void(bool)> videoCallback_;
};

}  // namespace tabby
