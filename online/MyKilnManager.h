#pragma once
// The one component that talks to the hosted game backend: the device login and the
// identity it records, the error report, downloads with a file cache, gift codes, the
// mailbox, the player's data, scores and leaderboards. The first instance is kept for the
// whole run and survives scene reloads; a later one removes its own object.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/backend_client.h"
#include "host/component.h"
#include "host/device.h"
#include "host/routine.h"
#include "host/single_instance.h"
#include "host/web_request.h"
#include "online/KilnListKeyGiftCode.h"

namespace tabby {

class SettingsStore;

class MyKilnManager : public Component {
public:
    inline static SingleInstance<MyKilnManager> Instance;

    // Authored values.
    std::string _kilnTitleId;
    bool isAutoLoginDevice = true;
    std::string pictureEndpoint;  // the social network's picture address, without a trailing "/"
    std::string flagEndpoint;     // the country-flag picture address, ending in "/"

    const std::string& KilnTitleId() const { return _kilnTitleId; }
    const std::string& KilnUserId() const { return kilnUserId_; }
    bool IsLoggedOnKiln() const { return isLoggedOnKiln_; }

    ProfileConstraints _profileConstraints{true, true, true};

    // Gift codes: the title's table and this player's used codes, absent until loaded.
    std::optional<TextMap> giftCodeData;
    std::optional<KilnListKeyGiftCode> kilnListKeyGiftCode;
    // The mailbox: message id -> content, absent until a load completes and after a failed one.
    std::optional<TextMap> listMail;
    bool isLoadedListMail = false;

    // Raised with every backend error that reaches the error report.
    std::function<void(const BackendError&)> KilnError;

    // Identity kept in the settings store.
    bool IsLoggedOnFacebook() const;
    void SetIsLoggedOnFacebook(bool value);
    bool IsLoggedOnKilnFacebook() const;
    void SetIsLoggedOnKilnFacebook(bool value);
    bool IsLoggedOnKilnDevice() const;
    void SetIsLoggedOnKilnDevice(bool value);
    std::string FacebookUserId() const;
    void SetFacebookUserId(std::string_view value);
    std::string FacebookUserName() const;
    void SetFacebookUserName(std::string_view value);
    bool IsSyncCloudFirstTime() const;
    void SetIsSyncCloudFirstTime(bool value);
    std::string GameCenterPlayerId() const;
    std::string AvatarURL() const;

    // Login and identity.
    void LogOnKilnDevice(std::function<void()> callback, std::function<void()> fail, bool forceCallback);
    void LogOnKilnGameCenter(std::string playerId, std::function<void(bool)> complete);
    void LinkToDevice(std::function<void(bool)> complete);
    void GetKilnDisplayUserName(std::function<void(const AccountInfo&)> callback);

    // The text the error report writes for `error` (nullptr: none).
    static std::string KilnErrorText(const BackendError* error);

    // Downloads through a file cache in the persistent data folder.
    void DownloadOrCache(std::string url, std::string fileID, std::function<void(const WebRequest&)> www);
    static std::string getCachedWWW(DataFolder& folder, std::string_view url, std::string_view fileID,
                                    std::string& fileUrl);

    // Gift codes: exactly one of the two actions runs, once, never in the frame of the call.
    void CheckGiftCode(std::string text, std::function<void(const std::string&)> success, std::function<void()> error);

    // The mailbox.
    void CheckMail(std::function<void(const std::optional<TextMap>&)> complete);
    void DeleteMail(std::vector<std::string> key);

    // The player's data. With forceLogin false and no login yet nothing happens.
    using UserValue = std::variant<int, std::string>;
    void UpdateUserData(bool forceLogin, std::string key, std::string data, std::function<void(bool)> complete);
    // false with "Error" for a backend error, with nothing for a missing key, with "" for an empty value.
    void GetUserData(bool forceLogin, std::string key,
                     std::function<void(bool, const std::optional<std::string>&)> complete);
    void UpdateUserListData(bool forceLogin, std::map<std::string, UserValue> data, std::function<void(bool)> complete);
    void GetUserListData(bool forceLogin, std::function<void(bool, const std::optional<TextMap>&)> complete);

    // Scores and leaderboards.
    void PostScore(std::string statisticName, int value, bool onlyMax,
                   std::function<void(const StatisticAck&)> successPostScore);
    void GetLeaderboard(std::string statisticName, bool friendsOnly, int maxResultsCount,
                        std::function<void(const std::vector<LeaderboardRow>&)> successCallback,
                        std::function<void(const BackendError&)> error, int startPosition = 0);
    void GetLeaderboardAroundMe(std::string statisticName, int maxResultsCount,
                                std::function<void(const std::vector<LeaderboardRow>&)> successCallback,
                                std::function<void(const BackendError&)> error);
    // The player's own row once logged in: display name, position, value.
    void GetPositionLB(std::string statisticName, std::function<void(const std::string&, int, int)> complete);
    std::string GetLinkFlat(std::string_view country) const;
    void LoadFlat(std::string_view country, std::string fileID, std::function<void(const WebRequest&)> www);

protected:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroy() override;

private:
    BackendClient& backend() const;
    SettingsStore& store() const;
    bool Flag(std::string_view key) const;
    void SetFlag(std::string_view key, bool value, bool flush);

    void KilnLoginSuccessCallback(const LoginResult& result);
    void KilnErrorCallback(const BackendError* error);
    void UpdateKilnDisplayUserName();
    void GetGiftCode();
    void GetMail(std::function<void()> callback);
    // Runs `step` now when logged in, after a device login when forceLogin asks for one,
    // and not at all otherwise.
    void WithLogin(bool forceLogin, bool logSteps, std::function<void()> step);
    void SendStatistic(const std::string& name, int value, std::function<void(const StatisticAck&)> success);

    Routine DownloadRoutine(std::string url, std::string fileID, std::function<void(const WebRequest&)> www);
    Routine RedeemGiftCode(std::string text, std::function<void(const std::string&)> success,
                           std::function<void()> error);
    Routine WaitForPosition(std::string statisticName, std::function<void(const std::string&, int, int)> complete);

    std::string kilnUserId_;
    bool isLoggedOnKiln_ = false;
};

}  // namespace tabby
