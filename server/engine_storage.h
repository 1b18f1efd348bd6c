/*
 * Each override captures its arguments by reference in a lambda and hands that to the engine,
 * which picks the connection and the transaction. The lambda forwards to a free function in
 * accounts, data or saved_games, and the result travels back to the caller unchanged.
 * Announcements are made inside the writing lambda, so a change and its notice belong to the same
 * transaction. The class holds no state of its own.
 */
#pragma once
// The Storage calls both engines make the same way: which statements each runs (from
// account_rows.h, data_rows.h and saved_game_versions.h), whether it reads, writes or
// claims a key, and which changes it announces to other server processes. An engine
// derives from EngineStorage<Engine, Connection> and supplies how:
//   Read(work)      runs work(Connection&) on a connection for reading;
//   Write(work)     runs it in one transaction and returns once that is committed;
//   Claim(work)     as Write, for calls that read a key and then insert it (first
//                   logins, device links), which an engine may run again when another
//                   transaction took the key first;
//   Announce(c, change)  inside a writing transaction: tells the other processes on the
//                   database once the transaction commits (nothing, for an engine that
//                   only one process uses).
// Calls whose SQL differs between the engines (PlayersByKeys, SetStatistic) stay theirs.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/account_rows.h"
#include "server/data_rows.h"
#include "server/saved_game_versions.h"
#include "server/storage.h"

namespace tabby::server {

// Engine passes itself as the first argument, so Read, Write, Claim and Announce are found at
// compile time and only the outer Storage call is virtual. These four must be reachable from this
// base, and the first three must accept work that returns a value; Write must also accept work
// that returns nothing.
template <class Engine, class Connection>
class EngineStorage : public Storage {
public:
    // The work may run more than once, so the lambda must change nothing outside the connection. A
    // second run uses the same new_player_id and session as the first.
    std::optional<LoginOutcome> Login(Identity kind, const std::string& identity, bool create,
                                      const std::string& new_player_id, const NewSession& session,
                                      int64_t now) override {
        return engine().Claim(
            [&](Connection& c) { return accounts::Login(c, kind, identity, create, new_player_id, session, now); });
    }
    // The name is the key being claimed here. The hash arrives ready-made, so a repeated run does
    // not compute it again.
    std::optional<LoginOutcome> CreateBackupAccount(const std::string& name, const std::string& password_hash,
                                                    const std::string& new_player_id, const NewSession& session,
                                                    int64_t now) override {
        return engine().Claim([&](Connection& c) {
            return accounts::CreateBackupAccount(c, name, password_hash, new_player_id, session, now);
        });
    }
    std::optional<std::string> BackupPasswordHash(const std::string& name) override {
        return engine().Read([&](Connection& c) { return accounts::BackupPasswordHash(c, name); });
    }
    // Being a read, this leaves an expired row where it is; removing those is left to
    // DeleteExpiredSessions. The caller's clock is passed down for the decision.
    std::optional<SessionInfo> FindSession(const SessionKey& key, int64_t now) override {
        return engine().Read([&](Connection& c) { return accounts::FindSession(c, key, now); });
    }
    // Unlike the two calls below, this tells the other processes nothing.
    int64_t DeleteExpiredSessions(int64_t now) override {
        return engine().Write([&](Connection& c) { return accounts::DeleteExpiredSessions(c, now); });
    }
    bool DeleteSession(const SessionKey& key) override {
        return engine().Write([&](Connection& c) {
            bool ended = accounts::DeleteSession(c, key);
            // Sent only when a session was really ended, so repeating the call with the same key
            // stays silent. The token hash names this one session; the player's other sessions are
            // not touched.
            if (ended) engine().Announce(c, {.kind = PeerChange::Kind::kSessionEnded, .token_hash = key.token_hash});
            return ended;
        });
    }
    int64_t DeleteSessions(PlayerKey player) override {
        return engine().Write([&](Connection& c) {
            // Announcing before the delete is fine, since the notice goes out only on commit. It
            // is sent even when the delete then counts 0 sessions.
            engine().Announce(c, {.kind = PeerChange::Kind::kSessionsRevoked, .player = player});
            return accounts::DeleteSessions(c, player);
        });
    }
    bool DeletePlayer(PlayerKey player) override {
        return engine().Write([&](Connection& c) {
            bool deleted = accounts::DeletePlayer(c, player);
            // A call that deletes nothing returns false and sends no notice.
            if (deleted) engine().Announce(c, {.kind = PeerChange::Kind::kPlayerDeleted, .player = player});
            return deleted;
        });
    }
    // Enabling an account returns the row function's answer without a notice. With disabled true,
    // the notice goes out only if the row function reports a change.
    bool SetDisabled(PlayerKey player, bool disabled, int64_t now) override {
        return engine().Write([&](Connection& c) {
            bool changed = accounts::SetDisabled(c, player, disabled, now);
            // Disabling ends the account's sessions.
            if (changed && disabled) {
                engine().Announce(c, {.kind = PeerChange::Kind::kSessionsRevoked, .player = player});
            }
            return changed;
        });
    }
    LinkOutcome LinkDevice(PlayerKey player, const std::string& device_id, int64_t now) override {
        return engine().Claim([&](Connection& c) { return accounts::LinkDevice(c, player, device_id, now); });
    }
    // Write is enough here, because removing a link does not insert a key that another transaction
    // could take first.
    UnlinkOutcome UnlinkDevice(PlayerKey player, const std::string& device_id) override {
        return engine().Write([&](Connection& c) { return accounts::UnlinkDevice(c, player, device_id); });
    }
    void UpdateProfile(PlayerKey player, ProfileField field, const std::string& value) override {
        engine().Write([&](Connection& c) {
            accounts::UpdateProfile(c, player, field, value);
            // The notice carries no player, so a receiver learns that some profile changed but not
            // whose.
            engine().Announce(c, {.kind = PeerChange::Kind::kProfile});
        });
    }
    // Shares the kProfile notice with UpdateProfile, so receivers cannot tell the two calls apart.
    void SetSocial(PlayerKey player, const std::string& social_id, const std::string& social_name) override {
        engine().Write([&](Connection& c) {
            accounts::SetSocial(c, player, social_id, social_name);
            engine().Announce(c, {.kind = PeerChange::Kind::kProfile});
        });
    }
    std::optional<PlayerRecord> PlayerByKey(PlayerKey player) override {
        return engine().Read([&](Connection& c) { return accounts::PlayerWithKey(c, player); });
    }
    std::optional<PlayerRecord> PlayerById(const std::string& player_id) override {
        return engine().Read([&](Connection& c) { return accounts::PlayerWithId(c, player_id); });
    }
    std::optional<PlayerRecord> PlayerByIdentity(Identity kind, const std::string& identity) override {
        return engine().Read([&](Connection& c) { return accounts::PlayerWithIdentity(c, kind, identity); });
    }
    std::vector<std::string> DeviceIds(PlayerKey player) override {
        return engine().Read([&](Connection& c) { return accounts::DeviceIds(c, player); });
    }
    // Looks like a getter but runs as a write, so it must not be moved to Read. Callers must use
    // the returned string, which need not be the candidate they offered.
    std::string SavedGamesIdentity(PlayerKey player, const std::string& candidate) override {
        return engine().Write([&](Connection& c) { return accounts::SavedGamesIdentity(c, player, candidate); });
    }

    // The limit is handed down so that checking it and adding the friend share one transaction.
    bool AddFriend(PlayerKey player, PlayerKey friend_key, size_t max_friends, int64_t now) override {
        return engine().Write(
            [&](Connection& c) { return accounts::AddFriend(c, player, friend_key, max_friends, now); });
    }
    // Returns nothing, so a caller cannot learn whether the friend was there.
    void RemoveFriend(PlayerKey player, PlayerKey friend_key) override {
        engine().Write([&](Connection& c) { accounts::RemoveFriend(c, player, friend_key); });
    }
    std::vector<PlayerKey> Friends(PlayerKey player) override {
        return engine().Read([&](Connection& c) { return accounts::Friends(c, player); });
    }

    DataMap TitleData() override {
        return engine().Read([&](Connection& c) { return data::TitleData(c); });
    }
    // All entries go through one transaction, so they are committed together or not at all. No
    // notice is sent, so other processes are not told of new title data.
    void SetTitleData(const std::map<std::string, std::string>& entries, int64_t now) override {
        engine().Write([&](Connection& c) { data::SetTitleData(c, entries, now); });
    }
    int64_t RemoveTitleData(const std::vector<std::string>& keys) override {
        return engine().Write([&](Connection& c) { return data::RemoveTitleData(c, keys); });
    }
    DataMap UserData(PlayerKey player) override {
        return engine().Read([&](Connection& c) { return data::UserData(c, player); });
    }
    bool SetUserData(PlayerKey player, const std::map<std::string, std::string>& entries,
                     const std::string& permission, const UserDataQuota& quota, int64_t now) override {
        return engine().Write([&](Connection& c) {
            // A refused change leaves before the announcement, so other processes hear only of
            // data that was stored.
            if (!data::SetUserData(c, player, entries, permission, quota, now)) return false;
            engine().Announce(c, {.kind = PeerChange::Kind::kUserData, .player = player});
            return true;
        });
    }
    DataMap PublisherData(PlayerKey player) override {
        return engine().Read([&](Connection& c) { return data::PublisherData(c, player); });
    }
    // Unlike SetUserData this takes no quota or permission, cannot report a refusal and announces
    // nothing.
    void SetPublisherData(PlayerKey player, const std::map<std::string, std::string>& entries,
                          int64_t now) override {
        engine().Write([&](Connection& c) { data::SetPublisherData(c, player, entries, now); });
    }
    int64_t RemovePublisherData(PlayerKey player, const std::vector<std::string>& keys) override {
        return engine().Write([&](Connection& c) { return data::RemovePublisherData(c, player, keys); });
    }
    std::map<std::string, double> RemoteSettings() override {
        return engine().Read([&](Connection& c) { return data::RemoteSettings(c); });
    }
    void SetRemoteSettings(const std::map<std::string, double>& settings, int64_t now) override {
        engine().Write([&](Connection& c) { data::SetRemoteSettings(c, settings, now); });
    }
    int64_t RemoveRemoteSettings(const std::vector<std::string>& keys) override {
        return engine().Write([&](Connection& c) { return data::RemoveRemoteSettings(c, keys); });
    }

    // Runs as a write although it returns a lookup table. The result is a map, so a name listed
    // twice in names has one entry in it.
    std::map<std::string, StatisticId> DeclareStatistics(const std::vector<std::string>& names) override {
        return engine().Write([&](Connection& c) { return data::DeclareStatistics(c, names); });
    }
    std::vector<StatisticValue> AllStatisticValues() override {
        return engine().Read([&](Connection& c) { return data::AllStatisticValues(c); });
    }

    // Opening is a write, with max_games passed down so that the limit is applied within the same
    // transaction.
    std::optional<SavedGameHead> OpenSavedGame(PlayerKey player, const std::string& name, size_t max_games,
                                               int64_t now) override {
        return engine().Write([&](Connection& c) { return saved_games::Open(c, player, name, max_games, now); });
    }
    // An empty optional and an empty vector are different answers: the second is a saved game with
    // no bytes. Callers must test the optional before using the data.
    std::optional<std::vector<uint8_t>> ReadSavedGame(PlayerKey player, const std::string& name,
                                                      int64_t revision) override {
        return engine().Read([&](Connection& c) { return saved_games::Read(c, player, name, revision); });
    }
    // The whole commit is one transaction, so a reader never finds half of it.
    std::optional<CommitOutcome> CommitSavedGame(PlayerKey player, const std::string& name,
                                                 const SavedGameCommit& commit, int64_t now) override {
        return engine().Write([&](Connection& c) { return saved_games::Commit(c, player, name, commit, now); });
    }

    // The events of one call share a transaction, and the limit on names is applied inside it.
    bool AddEvents(PlayerKey player, const std::vector<AnalyticsEvent>& events, size_t max_names_per_day,
                   int64_t now) override {
        return engine().Write(
            [&](Connection& c) { return data::AddEvents(c, player, events, max_names_per_day, now); });
    }
    std::map<std::string, int64_t> EventCounts() override {
        return engine().Read([&](Connection& c) { return data::EventCounts(c); });
    }

private:
    // The cast is valid only because Engine derives from EngineStorage<Engine, Connection>. Do not
    // call it from a constructor or destructor of this base, where the Engine part does not exist.
    Engine& engine() { return static_cast<Engine&>(*this); }
};

}  // namespace tabby::server
