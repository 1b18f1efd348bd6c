#pragma once
// The hosted game backend as the online components use it. Every operation returns at once;
// its completion runs later on the main thread with either a value or a BackendError.
// Calls that act for a player need a device login first; the client keeps its session.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tabby {

struct BackendError {
    // "timeout" and "network" for transport failures, otherwise the backend's own code
    // ("not_found", "unauthorized", ...).
    std::string code;
    std::string message;
    // Name -> messages, for errors that explain themselves per field.
    std::vector<std::pair<std::string, std::vector<std::string>>> details;
};

template <class T>
struct BackendReply {
    std::optional<BackendError> error;
    T value{};
    bool ok() const { return !error; }
};

template <class T>
using BackendDone = std::function<void(BackendReply<T>)>;

struct Nothing {};

struct LoginResult {
    std::string playerId;
    bool newlyCreated = false;
};

struct SocialInfo {
    std::string id;
    std::string fullName;
};

struct AccountInfo {
    std::string playerId;
    std::string displayName;
    std::optional<SocialInfo> social;
};

// Which profile fields leaderboard rows carry besides position, id, name and value.
struct ProfileConstraints {
    bool showDisplayName = false;
    bool showAvatarUrl = false;
    bool showLocations = false;
};

struct LeaderboardRow {
    int position = 0;
    std::string playerId;
    std::string displayName;
    int statValue = 0;
    std::string avatarUrl;
    std::string countryCode;
};

struct StatisticValue {
    std::string name;
    int value = 0;
};

struct StatisticAck {
    std::string name;
    int value = 0;
    int position = 0;
};

using TextMap = std::map<std::string, std::string>;

class BackendClient {
public:
    virtual ~BackendClient() = default;

    virtual void SetTitleId(std::string titleId) = 0;

    // Logins: the device's own id, or an id from another service (the saved-games identity).
    virtual void LoginWithDeviceId(std::string deviceId, bool createAccount, BackendDone<LoginResult> done) = 0;
    virtual void LoginWithServiceId(std::string playerId, bool createAccount, BackendDone<LoginResult> done) = 0;
    // Links a device id to the account of the most recent login of either kind.
    virtual void LinkDeviceId(std::string deviceId, bool forceLink, BackendDone<Nothing> done) = 0;

    virtual void UpdateDisplayName(std::string displayName, BackendDone<Nothing> done) = 0;
    virtual void UpdateAvatarUrl(std::string imageUrl, BackendDone<Nothing> done) = 0;
    virtual void GetAccountInfo(std::string playerId, BackendDone<AccountInfo> done) = 0;

    // Key-value data: the title's map, and the player's user and publisher (mailbox) maps.
    virtual void GetTitleData(BackendDone<TextMap> done) = 0;
    virtual void GetUserData(std::string playerId, BackendDone<TextMap> done) = 0;
    virtual void UpdateUserData(TextMap data, BackendDone<Nothing> done) = 0;
    virtual void GetPublisherData(std::string playerId, BackendDone<TextMap> done) = 0;
    virtual void RemovePublisherData(std::vector<std::string> keys, BackendDone<Nothing> done) = 0;

    // Statistics and leaderboards. Positions are the backend's (0 is the top).
    virtual void GetStatistics(std::vector<std::string> names, BackendDone<std::vector<StatisticValue>> done) = 0;
    virtual void UpdateStatistic(std::string name, int value, BackendDone<StatisticAck> done) = 0;
    virtual void GetLeaderboard(std::string statistic, int startPosition, int maxResultsCount,
                                ProfileConstraints profile, bool friendsOnly,
                                BackendDone<std::vector<LeaderboardRow>> done) = 0;
    // Rows around `playerId` (empty: the logged-in player).
    virtual void GetLeaderboardAroundPlayer(std::string statistic, int maxResultsCount, std::string playerId,
                                            ProfileConstraints profile,
                                            BackendDone<std::vector<LeaderboardRow>> done) = 0;
};

}  // namespace tabby
