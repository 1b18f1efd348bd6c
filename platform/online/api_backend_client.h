#pragma once
// The backend client over the JSON API (server/API.md), whichever transport carries it. It
// keeps the session of the device login for the player's calls, and the session of the most
// recent login of any kind for the device link that follows a login.

#include <string>

#include "host/backend_client.h"
#include "platform/online/api_transport.h"

namespace tabby {

// A transport answer as a backend error, or nothing for a 2xx answer.
std::optional<BackendError> AnswerError(const ApiAnswer& answer);

class ApiBackendClient : public BackendClient {
public:
    explicit ApiBackendClient(ApiTransport& transport) : transport_(transport) {}

    void SetTitleId(std::string titleId) override { titleId_ = std::move(titleId); }
    void LoginWithDeviceId(std::string deviceId, bool createAccount, BackendDone<LoginResult> done) override;
    void LoginWithServiceId(std::string playerId, bool createAccount, BackendDone<LoginResult> done) override;
    void LinkDeviceId(std::string deviceId, bool forceLink, BackendDone<Nothing> done) override;
    void UpdateDisplayName(std::string displayName, BackendDone<Nothing> done) override;
    void UpdateAvatarUrl(std::string imageUrl, BackendDone<Nothing> done) override;
    void GetAccountInfo(std::string playerId, BackendDone<AccountInfo> done) override;
    void GetTitleData(BackendDone<TextMap> done) override;
    void GetUserData(std::string playerId, BackendDone<TextMap> done) override;
    void UpdateUserData(TextMap data, BackendDone<Nothing> done) override;
    void GetPublisherData(std::string playerId, BackendDone<TextMap> done) override;
    void RemovePublisherData(std::vector<std::string> keys, BackendDone<Nothing> done) override;
    void GetStatistics(std::vector<std::string> names, BackendDone<std::vector<StatisticValue>> done) override;
    void UpdateStatistic(std::string name, int value, BackendDone<StatisticAck> done) override;
    void GetLeaderboard(std::string statistic, int startPosition, int maxResultsCount, ProfileConstraints profile,
                        bool friendsOnly, BackendDone<std::vector<LeaderboardRow>> done) override;
    void GetLeaderboardAroundPlayer(std::string statistic, int maxResultsCount, std::string playerId,
                                    ProfileConstraints profile, BackendDone<std::vector<LeaderboardRow>> done) override;

private:
    void Login(const char* path, const char* idField, std::string id, bool createAccount, bool deviceLogin,
               BackendDone<LoginResult> done);

    ApiTransport& transport_;
    std::string titleId_;
    std::string deviceSession_;  // "Bearer <token>" of the device login
    std::string lastSession_;    // of the most recent login, device or service
};

}  // namespace tabby
