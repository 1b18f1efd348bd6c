/*
 * Resolves identities to player keys and reads, creates, changes and deletes the rows tied to
 * those keys, by running SQL through the Connection it is given. A (kind, identity) pair leads to
 * a player key, and sessions, friends and backup passwords hang off that key. Login and
 * CreateBackupAccount share the same steps: look up the owner, add the player with a first
 * identity, store the session, read the record back. Several functions look first and write
 * afterwards, so look and write belong in the same transaction.
 */
#pragma once
// Accounts, identities, sessions and friends, the same on every engine: templates over an
// engine's Connection (see storage_rows.h). The engine runs each writing one inside its
// transaction and each reading one on a reader connection.

#include <optional>
#include <string>
#include <vector>

#include "server/storage.h"
#include "server/storage_rows.h"

namespace tabby::server::accounts {

template <class Connection>
std::optional<PlayerRecord> PlayerWithKey(Connection& c, PlayerKey player) {
    // The macro joins the text around it as adjacent string literals, so the spaces at the seams
    // keep the SQL words apart. ReadPlayer is fed this same column list in all three lookups; a
    // change to the list concerns each of them.
    auto query = c.Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE key = $1");
    query.Bind(player);
    if (!query.Next()) return std::nullopt;
    return ReadPlayer(query);
}

template <class Connection>
std::optional<PlayerRecord> PlayerWithId(Connection& c, const std::string& player_id) {
    auto query = c.Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE id = $1");
    query.Bind(player_id);
    if (!query.Next()) return std::nullopt;
    return ReadPlayer(query);
}

template <class Connection>
std::optional<PlayerRecord> PlayerWithIdentity(Connection& c, Identity kind, const std::string& identity) {
    // For an unlinked identity the subquery yields NULL, and a key compared with NULL matches no
    // row, so the result is nullopt rather than an error.
    auto query = c.Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE key = "
                           "(SELECT player FROM identities WHERE kind = $1 AND identity = $2)");
    query.Bind(static_cast<int64_t>(kind)).Bind(identity);
    if (!query.Next()) return std::nullopt;
    return ReadPlayer(query);
}

template <class Connection>
std::optional<PlayerKey> IdentityOwner(Connection& c, Identity kind, const std::string& identity) {
    // Answers whether an identity is taken, and by whom, without reading the player's row.
    auto query = c.Prepare("SELECT player FROM identities WHERE kind = $1 AND identity = $2");
    query.Bind(static_cast<int64_t>(kind)).Bind(identity);
    if (!query.Next()) return std::nullopt;
    return query.Int(0);
}

template <class Connection>
void AddIdentity(Connection& c, Identity kind, const std::string& identity, PlayerKey player, int64_t now) {
    // There is no ON CONFLICT clause: Login, CreateBackupAccount and LinkDevice each ask
    // IdentityOwner before they get here.
    c.Prepare("INSERT INTO identities (kind, identity, player, linked_at) VALUES ($1, $2, $3, $4)")
        .Bind(static_cast<int64_t>(kind))
        .Bind(identity)
        .Bind(player)
        .Bind(now)
        .Run();
}

// Creates the player together with a first identity, so a new account has a way in from the start;
// UnlinkDevice later refuses to take the last one.
template <class Connection>
PlayerKey AddPlayer(Connection& c, Identity kind, const std::string& identity, const std::string& player_id,
                    int64_t now) {
    // RETURNING hands back the key the database gave the row, which the identity row needs in
    // turn.
    auto insert = c.Prepare("INSERT INTO players (id, created_at) VALUES ($1, $2) RETURNING key");
    insert.Bind(player_id).Bind(now);
    if (!insert.Next()) throw StorageError("the player was not stored");
    PlayerKey player = insert.Int(0);
    insert.Run();
    AddIdentity(c, kind, identity, player, now);
    return player;
}

template <class Connection>
void AddSession(Connection& c, PlayerKey player, const NewSession& session) {
    // The row holds the token's hash, not the token. FindSession and DeleteSession match on
    // issued_at and token_hash together, so both are stored just as the key carries them.
    c.Prepare("INSERT INTO sessions (issued_at, token_hash, player, expires_at) VALUES ($1, $2, $3, $4)")
        .Bind(session.key.issued_at)
        .BindBlob(session.key.token_hash.data(), session.key.token_hash.size())
        .Bind(player)
        .Bind(session.expires_at)
        .Run();
}

// Gives nullopt only for an unknown identity with `create` false. With `create` true, an unknown
// device gets a player, an identity and a session, and the outcome says created; the same device
// next time finds its owner, and the outcome says not created.
template <class Connection>
std::optional<LoginOutcome> Login(Connection& c, Identity kind, const std::string& identity, bool create,
                                  const std::string& new_player_id, const NewSession& session, int64_t now) {
    bool created = false;
    std::optional<PlayerKey> player = IdentityOwner(c, kind, identity);
    if (!player) {
        if (!create) return std::nullopt;
        player = AddPlayer(c, kind, identity, new_player_id, now);
        created = true;
    }
    // Checked before AddSession, so a disabled account gets its record back in the outcome but no
    // session is stored for it.
    auto disabled = c.Prepare("SELECT 1 FROM players WHERE key = $1 AND disabled_at IS NOT NULL");
    disabled.Bind(*player);
    if (disabled.Next()) return LoginOutcome{*PlayerWithKey(c, *player), false, true};
    AddSession(c, *player, session);
    return LoginOutcome{*PlayerWithKey(c, *player), created};
}

// A disabled account keeps its rows; its sessions end with the change. False when there
// was no such player.
template <class Connection>
bool SetDisabled(Connection& c, PlayerKey player, bool disabled, int64_t now) {
    auto update = c.Prepare("UPDATE players SET disabled_at = $1 WHERE key = $2");
    // Binds fill the parameters in order, so $1 needs a value in both branches, the time or NULL,
    // before the player can become $2.
    if (disabled) update.Bind(now); else update.BindNull();
    // No updated row means no such player, and the function leaves before touching sessions.
    if (update.Bind(player).Run() == 0) return false;
    // Only disabling ends sessions. Enabling the account again does not bring them back; the
    // player has to log in anew.
    if (disabled) c.Prepare("DELETE FROM sessions WHERE player = $1").Bind(player).Run();
    return true;
}

template <class Connection>
std::optional<LoginOutcome> CreateBackupAccount(Connection& c, const std::string& name,
                                                const std::string& password_hash, const std::string& new_player_id,
                                                const NewSession& session, int64_t now) {
    // A taken name ends here with nothing written, whoever owns it.
    if (IdentityOwner(c, Identity::kBackupName, name)) return std::nullopt;
    PlayerKey player = AddPlayer(c, Identity::kBackupName, name, new_player_id, now);
    // The hash is stored under the player key, not the name; BackupPasswordHash gets from name to
    // hash through the identities row that AddPlayer has just written.
    c.Prepare("INSERT INTO backup_passwords (player, password_hash) VALUES ($1, $2)").Bind(player).Bind(password_hash).Run();
    AddSession(c, player, session);
    return LoginOutcome{*PlayerWithKey(c, player), true};
}

template <class Connection>
std::optional<std::string> BackupPasswordHash(Connection& c, const std::string& name) {
    // An inner join, so an unknown name and a name without a password row both give nullopt.
    auto query = c.Prepare(
        "SELECT b.password_hash FROM identities i JOIN backup_passwords b ON b.player = i.player "
        "WHERE i.kind = $1 AND i.identity = $2");
    query.Bind(static_cast<int64_t>(Identity::kBackupName)).Bind(name);
    if (!query.Next()) return std::nullopt;
    return query.Text(0);
}

// A disabled account's sessions are deleted with the change, but a login that read the
// account just before it (read committed, on another process) can still store one after.
template <class Connection>
std::optional<SessionInfo> FindSession(Connection& c, const SessionKey& key, int64_t now) {
    // A session ends at the very millisecond of expires_at. With expires_at 5000 it is found when
    // now is 4999 and no longer when now is 5000.
    auto query = c.Prepare(
        "SELECT s.player, p.id, s.expires_at FROM sessions s JOIN players p ON p.key = s.player "
        "WHERE s.issued_at = $1 AND s.token_hash = $2 AND s.expires_at > $3 AND p.disabled_at IS NULL");
    query.Bind(key.issued_at).BindBlob(key.token_hash.data(), key.token_hash.size()).Bind(now);
    if (!query.Next()) return std::nullopt;
    return SessionInfo{query.Int(0), query.Text(1), query.Int(2)};
}

template <class Connection>
int64_t DeleteExpiredSessions(Connection& c, int64_t now) {
    // The exact complement of the expiry test in FindSession, so a sweep with the same `now`
    // removes no session that could still be found.
    return c.Prepare("DELETE FROM sessions WHERE expires_at <= $1").Bind(now).Run();
}

template <class Connection>
bool DeleteSession(Connection& c, const SessionKey& key) {
    // True only when a row was there to delete; ending the same session a second time gives false.
    return c.Prepare("DELETE FROM sessions WHERE issued_at = $1 AND token_hash = $2")
               .Bind(key.issued_at)
               .BindBlob(key.token_hash.data(), key.token_hash.size())
               .Run() > 0;
}

template <class Connection>
int64_t DeleteSessions(Connection& c, PlayerKey player) {
    return c.Prepare("DELETE FROM sessions WHERE player = $1").Bind(player).Run();
}

template <class Connection>
LinkOutcome LinkDevice(Connection& c, PlayerKey player, const std::string& device_id, int64_t now) {
    std::optional<PlayerKey> owner = IdentityOwner(c, Identity::kDevice, device_id);
    // An existing link is never moved to another player. Linking the same device again is reported
    // apart from a conflict, and neither case writes anything.
    if (owner) return *owner == player ? LinkOutcome::kAlreadyLinkedHere : LinkOutcome::kLinkedElsewhere;
    AddIdentity(c, Identity::kDevice, device_id, player, now);
    return LinkOutcome::kLinked;
}

// Refuses to take an account's last way in.
template <class Connection>
UnlinkOutcome UnlinkDevice(Connection& c, PlayerKey player, const std::string& device_id) {
    // An empty optional compares unequal to any key, so this one test covers both a device nobody
    // has linked and one that belongs to another player.
    if (IdentityOwner(c, Identity::kDevice, device_id) != player) return UnlinkOutcome::kNotLinkedHere;
    // Identities of every kind count, not just devices. A player with one device and a backup name
    // has 2 and may unlink the device; a player with only that device has 1 and may not.
    auto count = c.Prepare("SELECT COUNT(*) FROM identities WHERE player = $1");
    count.Bind(player);
    if (!count.Next() || count.Int(0) <= 1) return UnlinkOutcome::kLastIdentity;
    // Needs no player condition, because the first check has established that this device belongs
    // to the player.
    c.Prepare("DELETE FROM identities WHERE kind = $1 AND identity = $2")
        .Bind(static_cast<int64_t>(Identity::kDevice))
        .Bind(device_id)
        .Run();
    return UnlinkOutcome::kUnlinked;
}

// Everything of the player; false when there was no such player.
template <class Connection>
bool DeletePlayer(Connection& c, PlayerKey player) {
    // Rows that point at the player go before the player's own row.
    static constexpr const char* kDeletes[] = {
        "DELETE FROM identities WHERE player = $1",
        "DELETE FROM sessions WHERE player = $1",
        "DELETE FROM user_data WHERE player = $1",
        "DELETE FROM publisher_data WHERE player = $1",
        "DELETE FROM statistic_values WHERE statistic IN (SELECT id FROM statistics) AND player = $1",
        "DELETE FROM friends WHERE player = $1",
        "DELETE FROM friends WHERE friend = $1",
        "DELETE FROM saved_game_commits WHERE player = $1",
        "DELETE FROM saved_games WHERE player = $1",
        "DELETE FROM saved_game_names WHERE player = $1",
        "DELETE FROM analytics_events WHERE player = $1",
        "DELETE FROM backup_passwords WHERE player = $1",
    };
    // Each statement in the list must take the player as its single parameter, since that is all
    // the loop binds. The friends table appears twice because the player can stand on either side
    // of a row.
    for (const char* sql : kDeletes) c.Prepare(sql).Bind(player).Run();
    return c.Prepare("DELETE FROM players WHERE key = $1").Bind(player).Run() > 0;
}

template <class Connection>
void UpdateProfile(Connection& c, PlayerKey player, ProfileField field, const std::string& value) {
    // One fixed statement per field: the column is chosen here, never from input.
    const char* sql = nullptr;
    // All the statements take the value as $1 and the key as $2, so one pair of binds serves
    // whichever is chosen. A new field needs a case of its own, as `sql` starts out null.
    switch (field) {
        case ProfileField::kDisplayName: sql = "UPDATE players SET display_name = $1 WHERE key = $2"; break;
        case ProfileField::kAvatarUrl: sql = "UPDATE players SET avatar_url = $1 WHERE key = $2"; break;
        case ProfileField::kCountry: sql = "UPDATE players SET country = $1 WHERE key = $2"; break;
    }
    c.Prepare(sql).Bind(value).Bind(player).Run();
}

template <class Connection>
void SetSocial(Connection& c, PlayerKey player, const std::string& social_id, const std::string& social_name) {
    // Both columns change in one statement, so the id and the name stay a matching pair.
    c.Prepare("UPDATE players SET social_id = $1, social_name = $2 WHERE key = $3")
        .Bind(social_id)
        .Bind(social_name)
        .Bind(player)
        .Run();
}

template <class Connection>
std::vector<std::string> DeviceIds(Connection& c, PlayerKey player) {
    // Oldest link first; devices linked in the same millisecond are ordered by identity, which
    // keeps the list stable between calls.
    auto query = c.Prepare("SELECT identity FROM identities WHERE player = $1 AND kind = $2 ORDER BY linked_at, identity");
    query.Bind(player).Bind(static_cast<int64_t>(Identity::kDevice));
    std::vector<std::string> out;
    while (query.Next()) out.push_back(query.Text(0));
    return out;
}

// The account's saved-games identity, recording `candidate` the first time.
template <class Connection>
std::string SavedGamesIdentity(Connection& c, PlayerKey player, const std::string& candidate) {
    // COALESCE keeps a value that is already there, and a single statement leaves no gap between
    // reading and writing. If the column is NULL, candidate "a" is stored and returned; a later
    // call with "b" still returns "a".
    auto query = c.Prepare(
        "UPDATE players SET saved_games_id = COALESCE(saved_games_id, $1) WHERE key = $2 RETURNING saved_games_id");
    query.Bind(candidate).Bind(player);
    if (!query.Next()) throw StorageError("no such player");
    std::string id = query.Text(0);
    query.Run();
    return id;
}

template <class Connection>
bool AddFriend(Connection& c, PlayerKey player, PlayerKey friend_key, size_t max_friends, int64_t now) {
    // Looked up before the limit is tested, so adding a friend who is already listed succeeds even
    // when the list is full.
    auto known = c.Prepare("SELECT 1 FROM friends WHERE player = $1 AND friend = $2");
    known.Bind(player).Bind(friend_key);
    if (known.Next()) return true;
    auto count = c.Prepare("SELECT COUNT(*) FROM friends WHERE player = $1");
    count.Bind(player);
    // COUNT(*) without GROUP BY yields exactly one row, even for a player with no friends.
    count.Next();
    // With max_friends 100, a player who has 99 may add one more and a player who has 100 is
    // refused.
    if (static_cast<size_t>(count.Int(0)) >= max_friends) return false;
    // Friendship is stored one way: this row puts friend_key on the player's list and leaves the
    // friend's own list alone. RemoveFriend likewise deletes just this direction.
    c.Prepare("INSERT INTO friends (player, friend, added_at) VALUES ($1, $2, $3)")
        .Bind(player)
        .Bind(friend_key)
        .Bind(now)
        .Run();
    return true;
}

template <class Connection>
void RemoveFriend(Connection& c, PlayerKey player, PlayerKey friend_key) {
    c.Prepare("DELETE FROM friends WHERE player = $1 AND friend = $2").Bind(player).Bind(friend_key).Run();
}

template <class Connection>
std::vector<PlayerKey> Friends(Connection& c, PlayerKey player) {
    // No ORDER BY, so callers cannot count on any order.
    auto query = c.Prepare("SELECT friend FROM friends WHERE player = $1");
    query.Bind(player);
    std::vector<PlayerKey> out;
    while (query.Next()) out.push_back(query.Int(0));
    return out;
}

}  // namespace tabby::server::accounts
