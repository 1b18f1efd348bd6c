#pragma once
// The PostgreSQL engine: a pool of connections, one transaction per call. Every call that
// writes runs SERIALIZABLE, so the database itself decides between servers racing on the
// same rows (a device linked twice, a saved game committed twice): the loser is run again
// from the start and sees the winner's rows. A lost connection fails its call and is
// opened again for the next one.

#include <memory>
#include <string>
#include <type_traits>

#include "server/postgres/change_feed.h"
#include "server/postgres/pool.h"
#include "server/storage.h"
#include "server/storage_rows.h"

namespace tabby::server::postgres {

struct PostgresOptions {
    std::string url;  // postgresql://user@host:port/database (libpq's own form)
    size_t pool_size = 16;
};

class PostgresStorage final : public Storage {
public:
    explicit PostgresStorage(const PostgresOptions& options);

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

    void Listen(PeerListener& listener) override;

private:
    // Runs `work` in one serializable transaction, again while a concurrent one wins.
    template <class Work>
    auto Write(Work&& work) -> std::invoke_result_t<Work&, Connection&> {
        return Attempt(work, "BEGIN ISOLATION LEVEL SERIALIZABLE", false);
    }
    // For calls that read a key and then claim it (first logins, device links): read
    // committed, and run again when another transaction took the key first, after which the
    // key is seen taken. Serializable would do the same but, with many logins at once,
    // often fails them for merely sharing index pages.
    template <class Work>
    auto Claim(Work&& work) -> std::invoke_result_t<Work&, Connection&> {
        return Attempt(work, "BEGIN ISOLATION LEVEL READ COMMITTED", true);
    }

    template <class Work>
    auto Attempt(Work& work, const char* begin, bool claims) -> std::invoke_result_t<Work&, Connection&> {
        for (int attempt = 1;; ++attempt) {
            try {
                Pool::Lease c = pool_.Borrow();
                Transaction transaction(*c, begin);
                if constexpr (std::is_void_v<std::invoke_result_t<Work&, Connection&>>) {
                    work(*c);
                    transaction.Commit();
                    return;
                } else {
                    auto result = work(*c);
                    transaction.Commit();
                    return result;
                }
            } catch (const StatementError& error) {
                if (!(error.LostARace() || (claims && error.KeyTaken())) || attempt == kMaxAttempts) throw;
            }
            BackOff(attempt);
        }
    }
    // A short random pause, growing with the attempts, so racing calls stop meeting.
    static void BackOff(int attempt);

    // Announces a change to every process's ChangeFeed when the transaction commits.
    void Announce(Connection& c, const std::string& payload);

    static constexpr int kMaxAttempts = 20;
    std::string url_;
    Pool pool_;
    std::string channel_;
    std::unique_ptr<ChangeFeed> feed_;  // stops before the pool closes
};

}  // namespace tabby::server::postgres
