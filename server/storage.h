#pragma once
// Everything the service keeps, behind one interface. An engine holds all the SQL; the
// service never sees it. Every method is safe to call from many threads at once, and a
// method that changes several rows changes all of them or none.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/tokens.h"

namespace tabby::server {

// A storage engine's failure: the call changed nothing, and the client is told "internal".
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using PlayerKey = int64_t;  // the engine's own key; never leaves the server
using StatisticId = int64_t;

struct PlayerRecord {
    PlayerKey key = 0;
    std::string id;  // public player id
    std::string display_name;
    std::string avatar_url;
    std::string country;
    std::optional<std::string> social_id;
    std::optional<std::string> social_name;
    int64_t created_at = 0;
};

// Backup-account names are identities too; their password hashes are kept beside them.
enum class Identity { kDevice, kCustom, kBackupName };

enum class ProfileField { kDisplayName, kAvatarUrl, kCountry };

struct NewSession {
    SessionKey key;
    int64_t expires_at = 0;
};

struct SessionInfo {
    PlayerKey player = 0;
    std::string player_id;
    int64_t expires_at = 0;
};

struct LoginOutcome {
    PlayerRecord player;
    bool created = false;
    bool disabled = false;  // the operator disabled the account: no session was made
};

enum class LinkOutcome { kLinked, kAlreadyLinkedHere, kLinkedElsewhere };
// kLastIdentity: refused, since the account could never be logged into again.
enum class UnlinkOutcome { kUnlinked, kNotLinkedHere, kLastIdentity };

struct DataEntry {
    std::string value;
    int64_t updated_at = 0;
    std::string permission;  // empty where the kind of data has none
};
using DataMap = std::map<std::string, DataEntry>;

struct StatisticValue {
    StatisticId statistic = 0;
    PlayerKey player = 0;
    int64_t value = 0;
    int64_t reached_seq = 0;  // smaller reached the value earlier
};

struct SavedGameHead {
    int64_t revision = 0;
    int64_t played_time_ms = 0;
    std::string description;
    int64_t modified_at = 0;
    bool created = false;
};

// The client's name for one commit, so that a retry is answered instead of stored again.
struct IdempotencyKey {
    std::string key;
    TokenHash request_hash{};  // of everything the commit carries: the same key must come with the same commit
};

struct SavedGameCommit {
    int64_t base_revision = 0;
    std::vector<uint8_t> data;
    std::optional<int64_t> played_time_ms;  // absent: keep the opened version's
    std::optional<std::string> description;
    std::optional<IdempotencyKey> idempotency;
    // Versions kept side by side (at least 2); a stale commit past it drops the older
    // version the next open would rank last.
    size_t max_versions = 8;
};

struct CommitOutcome {
    enum class Status {
        kStored,
        kReplayed,   // an earlier commit had this idempotency key and request: its answer, nothing stored
        kKeyReused,  // an earlier commit had this idempotency key with another request: nothing stored
    };
    Status status = Status::kStored;
    int64_t revision = 0;
    bool conflict = false;  // stored beside a newer version; the next open picks one
};

// How much user data one player may keep.
struct UserDataQuota {
    size_t max_keys = 0;
    size_t max_bytes = 0;  // keys and values together
};

// A change another server process made to rows that processes keep in memory.
struct PeerChange {
    enum class Kind { kStatistic, kUserData, kProfile, kSessionEnded, kSessionsRevoked, kPlayerDeleted };
    Kind kind = Kind::kProfile;
    StatisticValue statistic{};  // kStatistic: the stored value
    PlayerKey player = 0;      // kUserData, kSessionsRevoked, kPlayerDeleted: whose
    TokenHash token_hash{};    // kSessionEnded: which
};

// Hears the changes of other processes on the same database (called on a thread of the
// engine's own).
class PeerListener {
public:
    virtual ~PeerListener() = default;
    virtual void Changed(const PeerChange& change) = 0;
    // The channel is lost: changes are being missed until Resumed.
    virtual void Lost() = 0;
    // Changes are heard again; whatever was missed must be read again from storage.
    virtual void Resumed() = 0;
};

struct AnalyticsEvent {
    std::string name;
    int64_t client_time = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    // Accounts and sessions.
    // Finds the account of an identity, creating it (with new_player_id) when asked,
    // and records the session. Absent when the identity is unknown and create is false.
    virtual std::optional<LoginOutcome> Login(Identity kind, const std::string& identity, bool create,
                                              const std::string& new_player_id, const NewSession& session,
                                              int64_t now) = 0;
    virtual std::optional<SessionInfo> FindSession(const SessionKey& key, int64_t now) = 0;
    virtual int64_t DeleteExpiredSessions(int64_t now) = 0;
    // Ends one session now (a logout); false when it had already ended.
    virtual bool DeleteSession(const SessionKey& key) = 0;
    // Ends every session of a player; returns how many there were.
    virtual int64_t DeleteSessions(PlayerKey player) = 0;
    // Everything of the player goes, in one transaction: profile, identities, sessions, data,
    // mail, statistic values, friend lists (theirs and their place in others'), saved games
    // and analytics events. False when there was no such player.
    virtual bool DeletePlayer(PlayerKey player) = 0;
    // A disabled account keeps its data but cannot log in; disabling ends its sessions in
    // the same transaction. False when there was no such player.
    virtual bool SetDisabled(PlayerKey player, bool disabled, int64_t now) = 0;
    virtual LinkOutcome LinkDevice(PlayerKey player, const std::string& device_id, int64_t now) = 0;
    virtual UnlinkOutcome UnlinkDevice(PlayerKey player, const std::string& device_id) = 0;
    virtual void UpdateProfile(PlayerKey player, ProfileField field, const std::string& value) = 0;
    virtual void SetSocial(PlayerKey player, const std::string& social_id, const std::string& social_name) = 0;
    virtual std::optional<PlayerRecord> PlayerByKey(PlayerKey player) = 0;
    virtual std::optional<PlayerRecord> PlayerById(const std::string& player_id) = 0;
    virtual std::optional<PlayerRecord> PlayerByIdentity(Identity kind, const std::string& identity) = 0;
    virtual std::vector<PlayerRecord> PlayersByKeys(const std::vector<PlayerKey>& players) = 0;
    virtual std::vector<std::string> DeviceIds(PlayerKey player) = 0;
    // A new account reached by a backup-account name, with the name's password hash and the
    // session. Absent when the name is taken.
    virtual std::optional<LoginOutcome> CreateBackupAccount(const std::string& name, const std::string& password_hash,
                                                            const std::string& new_player_id, const NewSession& session,
                                                            int64_t now) = 0;
    // Absent for a name no account has.
    virtual std::optional<std::string> BackupPasswordHash(const std::string& name) = 0;
    // The account's saved-games identity, recording `candidate` the first time.
    virtual std::string SavedGamesIdentity(PlayerKey player, const std::string& candidate) = 0;

    // Key-value data. Title data and remote settings are one map for the whole title;
    // user and publisher data are one map per player.
    virtual DataMap TitleData() = 0;
    virtual void SetTitleData(const std::map<std::string, std::string>& entries, int64_t now) = 0;
    virtual int64_t RemoveTitleData(const std::vector<std::string>& keys) = 0;
    virtual DataMap UserData(PlayerKey player) = 0;
    // False, and nothing written, when the player's data would then be over the quota.
    virtual bool SetUserData(PlayerKey player, const std::map<std::string, std::string>& entries,
                             const std::string& permission, const UserDataQuota& quota, int64_t now) = 0;
    virtual DataMap PublisherData(PlayerKey player) = 0;
    virtual void SetPublisherData(PlayerKey player, const std::map<std::string, std::string>& entries,
                                  int64_t now) = 0;
    virtual int64_t RemovePublisherData(PlayerKey player, const std::vector<std::string>& keys) = 0;
    virtual std::map<std::string, double> RemoteSettings() = 0;
    virtual void SetRemoteSettings(const std::map<std::string, double>& settings, int64_t now) = 0;
    virtual int64_t RemoveRemoteSettings(const std::vector<std::string>& keys) = 0;

    // Statistics. Names are declared at start; values are read whole into the ranking.
    virtual std::map<std::string, StatisticId> DeclareStatistics(const std::vector<std::string>& names) = 0;
    virtual std::vector<StatisticValue> AllStatisticValues() = 0;
    // Returns what was stored: an engine shared by several processes orders reached values
    // itself and replaces reached_seq.
    virtual StatisticValue SetStatistic(const StatisticValue& value, int64_t now) = 0;

    // Friends: a one-way list of players whose scores a player follows.
    virtual bool AddFriend(PlayerKey player, PlayerKey friend_key, size_t max_friends, int64_t now) = 0;
    virtual void RemoveFriend(PlayerKey player, PlayerKey friend_key) = 0;
    virtual std::vector<PlayerKey> Friends(PlayerKey player) = 0;

    // Saved games, by account and name.
    // Absent, and nothing made, when the game is new and the player has max_games already.
    virtual std::optional<SavedGameHead> OpenSavedGame(PlayerKey player, const std::string& name, size_t max_games,
                                                       int64_t now) = 0;
    virtual std::optional<std::vector<uint8_t>> ReadSavedGame(PlayerKey player, const std::string& name,
                                                              int64_t revision) = 0;
    // Absent when the game was never opened.
    virtual std::optional<CommitOutcome> CommitSavedGame(PlayerKey player, const std::string& name,
                                                         const SavedGameCommit& commit, int64_t now) = 0;

    // Analytics.
    // False, and nothing recorded, when the player would then have sent more than
    // max_names_per_day distinct event names in the UTC day of `now`.
    virtual bool AddEvents(PlayerKey player, const std::vector<AnalyticsEvent>& events, size_t max_names_per_day,
                           int64_t now) = 0;
    virtual std::map<std::string, int64_t> EventCounts() = 0;

    // Reports changes to `listener` from now on (its own process's changes too), until the
    // engine is destroyed. An engine shared by several processes calls Resumed() once
    // listening has begun, before this returns, and again after every Lost(); one that only
    // one process uses has nothing to report.
    virtual void Listen(PeerListener&) {}
};

}  // namespace tabby::server
