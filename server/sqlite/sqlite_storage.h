#pragma once
// The SQLite engine: one file in WAL mode, one writer thread that commits calls in
// batches (see WriteQueue), and a pool of reader connections that never wait for it.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/sqlite/connection.h"
#include "server/sqlite/process_lock.h"
#include "server/sqlite/write_queue.h"
#include "server/storage.h"
#include "server/storage_rows.h"

namespace tabby::server::sqlite {

struct SqliteOptions {
    std::string path;  // ":memory:" is refused: readers and the writer need one shared file
    Durability durability = Durability::kFull;
    size_t max_batch = 256;
};

class SqliteStorage final : public Storage {
public:
    explicit SqliteStorage(SqliteOptions options);
    ~SqliteStorage() override;

    std::optional<LoginOutcome> Login(Identity kind, const std::string& identity, bool create,
                                      const std::string& new_player_id, const NewSession& session,
                                      int64_t now) override;
    std::optional<SessionInfo> FindSession(const SessionKey& key, int64_t now) override;
    int64_t DeleteExpiredSessions(int64_t now) override;
    bool DeleteSession(const SessionKey& key) override;
    int64_t DeleteSessions(PlayerKey player) override;
    bool DeletePlayer(PlayerKey player) override;
    bool SetDisabled(PlayerKey player, bool disabled, int64_t now) override;
    LinkOutcome LinkDevice(PlayerKey player, const std::string& device_id, int64_t now) override;
    UnlinkOutcome UnlinkDevice(PlayerKey player, const std::string& device_id) override;
    void UpdateProfile(PlayerKey player, ProfileField field, const std::string& value) override;
    void SetSocial(PlayerKey player, const std::string& social_id, const std::string& social_name) override;
    std::optional<PlayerRecord> PlayerByKey(PlayerKey player) override;
    std::optional<PlayerRecord> PlayerById(const std::string& player_id) override;
    std::optional<PlayerRecord> PlayerByIdentity(Identity kind, const std::string& identity) override;
    std::vector<PlayerRecord> PlayersByKeys(const std::vector<PlayerKey>& players) override;
    std::vector<std::string> DeviceIds(PlayerKey player) override;
    std::optional<LoginOutcome> CreateBackupAccount(const std::string& name, const std::string& password_hash,
                                                    const std::string& new_player_id, const NewSession& session,
                                                    int64_t now) override;
    std::optional<std::string> BackupPasswordHash(const std::string& name) override;
    std::string SavedGamesIdentity(PlayerKey player, const std::string& candidate) override;

    DataMap TitleData() override;
    void SetTitleData(const std::map<std::string, std::string>& entries, int64_t now) override;
    int64_t RemoveTitleData(const std::vector<std::string>& keys) override;
    DataMap UserData(PlayerKey player) override;
    bool SetUserData(PlayerKey player, const std::map<std::string, std::string>& entries,
                     const std::string& permission, const UserDataQuota& quota, int64_t now) override;
    DataMap PublisherData(PlayerKey player) override;
    void SetPublisherData(PlayerKey player, const std::map<std::string, std::string>& entries,
                          int64_t now) override;
    int64_t RemovePublisherData(PlayerKey player, const std::vector<std::string>& keys) override;
    std::map<std::string, double> RemoteSettings() override;
    void SetRemoteSettings(const std::map<std::string, double>& settings, int64_t now) override;
    int64_t RemoveRemoteSettings(const std::vector<std::string>& keys) override;

    std::map<std::string, StatisticId> DeclareStatistics(const std::vector<std::string>& names) override;
    std::vector<StatisticValue> AllStatisticValues() override;
    StatisticValue SetStatistic(const StatisticValue& value, int64_t now) override;

    bool AddFriend(PlayerKey player, PlayerKey friend_key, size_t max_friends, int64_t now) override;
    void RemoveFriend(PlayerKey player, PlayerKey friend_key) override;
    std::vector<PlayerKey> Friends(PlayerKey player) override;

    std::optional<SavedGameHead> OpenSavedGame(PlayerKey player, const std::string& name, size_t max_games,
                                               int64_t now) override;
    std::optional<std::vector<uint8_t>> ReadSavedGame(PlayerKey player, const std::string& name,
                                                      int64_t revision) override;
    std::optional<CommitOutcome> CommitSavedGame(PlayerKey player, const std::string& name,
                                                 const SavedGameCommit& commit, int64_t now) override;

    bool AddEvents(PlayerKey player, const std::vector<AnalyticsEvent>& events, size_t max_names_per_day,
                   int64_t now) override;
    std::map<std::string, int64_t> EventCounts() override;

private:
    // A reader connection for the length of one call; returned to the pool afterwards.
    class Reader {
    public:
        Reader(SqliteStorage& owner, std::unique_ptr<Connection> connection)
            : owner_(owner), connection_(std::move(connection)) {}
        ~Reader();
        Connection& operator*() { return *connection_; }
        Connection* operator->() { return connection_.get(); }

    private:
        SqliteStorage& owner_;
        std::unique_ptr<Connection> connection_;
    };

    Reader Read();

    SqliteOptions options_;
    std::optional<ProcessLock> lock_;  // taken before any connection opens
    std::unique_ptr<WriteQueue> writer_;
    std::mutex readers_mutex_;
    std::vector<std::unique_ptr<Connection>> idle_readers_;
};

}  // namespace tabby::server::sqlite
