// Accounts, identities, sessions and friends.
#include <nlohmann/json.hpp>

#include "server/sqlite/sqlite_storage.h"

namespace tabby::server::sqlite {

namespace {

std::optional<PlayerRecord> PlayerWithKey(Connection& c, PlayerKey player) {
    Query query = c.Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE key = ?");
    query.Bind(player);
    if (!query.Next()) return std::nullopt;
    return ReadPlayer(query);
}

std::optional<PlayerKey> IdentityOwner(Connection& c, Identity kind, const std::string& identity) {
    Query query = c.Prepare("SELECT player FROM identities WHERE kind = ? AND identity = ?");
    query.Bind(static_cast<int64_t>(kind)).Bind(identity);
    if (!query.Next()) return std::nullopt;
    return query.Int(0);
}

void AddIdentity(Connection& c, Identity kind, const std::string& identity, PlayerKey player, int64_t now) {
    c.Prepare("INSERT INTO identities (kind, identity, player, linked_at) VALUES (?, ?, ?, ?)")
        .Bind(static_cast<int64_t>(kind))
        .Bind(identity)
        .Bind(player)
        .Bind(now)
        .Run();
}

PlayerKey AddPlayer(Connection& c, Identity kind, const std::string& identity, const std::string& player_id,
                    int64_t now) {
    Query insert = c.Prepare("INSERT INTO players (id, created_at) VALUES (?, ?) RETURNING key");
    insert.Bind(player_id).Bind(now);
    insert.Next();
    PlayerKey player = insert.Int(0);
    insert.Run();
    AddIdentity(c, kind, identity, player, now);
    return player;
}

void AddSession(Connection& c, PlayerKey player, const NewSession& session) {
    c.Prepare("INSERT INTO sessions (issued_at, token_hash, player, expires_at) VALUES (?, ?, ?, ?)")
        .Bind(session.key.issued_at)
        .BindBlob(session.key.token_hash.data(), session.key.token_hash.size())
        .Bind(player)
        .Bind(session.expires_at)
        .Run();
}

}  // namespace

std::optional<LoginOutcome> SqliteStorage::Login(Identity kind, const std::string& identity, bool create,
                                                 const std::string& new_player_id, const NewSession& session,
                                                 int64_t now) {
    return writer_->Run([&](Connection& c) -> std::optional<LoginOutcome> {
        bool created = false;
        std::optional<PlayerKey> player = IdentityOwner(c, kind, identity);
        if (!player) {
            if (!create) return std::nullopt;
            player = AddPlayer(c, kind, identity, new_player_id, now);
            created = true;
        }
        AddSession(c, *player, session);
        return LoginOutcome{*PlayerWithKey(c, *player), created};
    });
}

std::optional<LoginOutcome> SqliteStorage::CreateBackupAccount(const std::string& name, const std::string& password_hash,
                                                               const std::string& new_player_id,
                                                               const NewSession& session, int64_t now) {
    return writer_->Run([&](Connection& c) -> std::optional<LoginOutcome> {
        if (IdentityOwner(c, Identity::kBackupName, name)) return std::nullopt;
        PlayerKey player = AddPlayer(c, Identity::kBackupName, name, new_player_id, now);
        c.Prepare("INSERT INTO backup_passwords (player, password_hash) VALUES (?, ?)").Bind(player).Bind(password_hash).Run();
        AddSession(c, player, session);
        return LoginOutcome{*PlayerWithKey(c, player), true};
    });
}

std::optional<std::string> SqliteStorage::BackupPasswordHash(const std::string& name) {
    Reader reader = Read();
    Query query = reader->Prepare(
        "SELECT b.password_hash FROM identities i JOIN backup_passwords b ON b.player = i.player "
        "WHERE i.kind = ? AND i.identity = ?");
    query.Bind(static_cast<int64_t>(Identity::kBackupName)).Bind(name);
    if (!query.Next()) return std::nullopt;
    return query.Text(0);
}

std::optional<SessionInfo> SqliteStorage::FindSession(const SessionKey& key, int64_t now) {
    Reader reader = Read();
    Query query = reader->Prepare(
        "SELECT s.player, p.id, s.expires_at FROM sessions s JOIN players p ON p.key = s.player "
        "WHERE s.issued_at = ? AND s.token_hash = ? AND s.expires_at > ?");
    query.Bind(key.issued_at).BindBlob(key.token_hash.data(), key.token_hash.size()).Bind(now);
    if (!query.Next()) return std::nullopt;
    return SessionInfo{query.Int(0), query.Text(1), query.Int(2)};
}

int64_t SqliteStorage::DeleteExpiredSessions(int64_t now) {
    return writer_->Run(
        [&](Connection& c) { return c.Prepare("DELETE FROM sessions WHERE expires_at <= ?").Bind(now).Run(); });
}

bool SqliteStorage::DeleteSession(const SessionKey& key) {
    return writer_->Run([&](Connection& c) {
        return c.Prepare("DELETE FROM sessions WHERE issued_at = ? AND token_hash = ?")
                   .Bind(key.issued_at)
                   .BindBlob(key.token_hash.data(), key.token_hash.size())
                   .Run() > 0;
    });
}

int64_t SqliteStorage::DeleteSessions(PlayerKey player) {
    return writer_->Run([&](Connection& c) { return c.Prepare("DELETE FROM sessions WHERE player = ?").Bind(player).Run(); });
}

bool SqliteStorage::DeletePlayer(PlayerKey player) {
    // Rows that point at the player go before the player's own row.
    static constexpr const char* kDeletes[] = {
        "DELETE FROM identities WHERE player = ?",
        "DELETE FROM sessions WHERE player = ?",
        "DELETE FROM user_data WHERE player = ?",
        "DELETE FROM publisher_data WHERE player = ?",
        "DELETE FROM statistic_values WHERE statistic IN (SELECT id FROM statistics) AND player = ?",
        "DELETE FROM friends WHERE player = ?",
        "DELETE FROM friends WHERE friend = ?",
        "DELETE FROM saved_games WHERE player = ?",
        "DELETE FROM saved_game_names WHERE player = ?",
        "DELETE FROM analytics_events WHERE player = ?",
        "DELETE FROM backup_passwords WHERE player = ?",
    };
    return writer_->Run([&](Connection& c) {
        for (const char* sql : kDeletes) c.Prepare(sql).Bind(player).Run();
        return c.Prepare("DELETE FROM players WHERE key = ?").Bind(player).Run() > 0;
    });
}

LinkOutcome SqliteStorage::LinkDevice(PlayerKey player, const std::string& device_id, int64_t now) {
    return writer_->Run([&](Connection& c) {
        std::optional<PlayerKey> owner = IdentityOwner(c, Identity::kDevice, device_id);
        if (owner) return *owner == player ? LinkOutcome::kAlreadyLinkedHere : LinkOutcome::kLinkedElsewhere;
        AddIdentity(c, Identity::kDevice, device_id, player, now);
        return LinkOutcome::kLinked;
    });
}

UnlinkOutcome SqliteStorage::UnlinkDevice(PlayerKey player, const std::string& device_id) {
    return writer_->Run([&](Connection& c) {
        if (IdentityOwner(c, Identity::kDevice, device_id) != player) return UnlinkOutcome::kNotLinkedHere;
        Query count = c.Prepare("SELECT COUNT(*) FROM identities WHERE player = ?");
        count.Bind(player);
        if (!count.Next() || count.Int(0) <= 1) return UnlinkOutcome::kLastIdentity;
        c.Prepare("DELETE FROM identities WHERE kind = ? AND identity = ?")
            .Bind(static_cast<int64_t>(Identity::kDevice))
            .Bind(device_id)
            .Run();
        return UnlinkOutcome::kUnlinked;
    });
}

void SqliteStorage::UpdateProfile(PlayerKey player, ProfileField field, const std::string& value) {
    writer_->Run([&](Connection& c) {
        // One fixed statement per field: the column is chosen here, never from input.
        const char* sql = nullptr;
        switch (field) {
            case ProfileField::kDisplayName: sql = "UPDATE players SET display_name = ? WHERE key = ?"; break;
            case ProfileField::kAvatarUrl: sql = "UPDATE players SET avatar_url = ? WHERE key = ?"; break;
            case ProfileField::kCountry: sql = "UPDATE players SET country = ? WHERE key = ?"; break;
        }
        c.Prepare(sql).Bind(value).Bind(player).Run();
    });
}

void SqliteStorage::SetSocial(PlayerKey player, const std::string& social_id, const std::string& social_name) {
    writer_->Run([&](Connection& c) {
        c.Prepare("UPDATE players SET social_id = ?, social_name = ? WHERE key = ?")
            .Bind(social_id)
            .Bind(social_name)
            .Bind(player)
            .Run();
    });
}

std::optional<PlayerRecord> SqliteStorage::PlayerByKey(PlayerKey player) {
    Reader reader = Read();
    return PlayerWithKey(*reader, player);
}

std::optional<PlayerRecord> SqliteStorage::PlayerById(const std::string& player_id) {
    Reader reader = Read();
    Query query = reader->Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE id = ?");
    query.Bind(player_id);
    if (!query.Next()) return std::nullopt;
    return ReadPlayer(query);
}

std::optional<PlayerRecord> SqliteStorage::PlayerByIdentity(Identity kind, const std::string& identity) {
    Reader reader = Read();
    std::optional<PlayerKey> owner = IdentityOwner(*reader, kind, identity);
    if (!owner) return std::nullopt;
    return PlayerWithKey(*reader, *owner);
}

std::vector<PlayerRecord> SqliteStorage::PlayersByKeys(const std::vector<PlayerKey>& players) {
    // The keys travel as one bound JSON array, so one statement serves any count.
    std::string keys = nlohmann::json(players).dump();
    Reader reader = Read();
    Query query = reader->Prepare("SELECT " TABBY_PLAYER_COLUMNS
                                  " FROM players WHERE key IN (SELECT value FROM json_each(?))");
    query.Bind(keys);
    std::vector<PlayerRecord> out;
    while (query.Next()) out.push_back(ReadPlayer(query));
    return out;
}

std::vector<std::string> SqliteStorage::DeviceIds(PlayerKey player) {
    Reader reader = Read();
    Query query = reader->Prepare("SELECT identity FROM identities WHERE player = ? AND kind = ? ORDER BY linked_at");
    query.Bind(player).Bind(static_cast<int64_t>(Identity::kDevice));
    std::vector<std::string> out;
    while (query.Next()) out.push_back(query.Text(0));
    return out;
}

std::string SqliteStorage::SavedGamesIdentity(PlayerKey player, const std::string& candidate) {
    return writer_->Run([&](Connection& c) {
        c.Prepare("UPDATE players SET saved_games_id = ? WHERE key = ? AND saved_games_id IS NULL")
            .Bind(candidate)
            .Bind(player)
            .Run();
        Query query = c.Prepare("SELECT saved_games_id FROM players WHERE key = ?");
        query.Bind(player);
        if (!query.Next()) throw StorageError("no such player");
        return query.Text(0);
    });
}

bool SqliteStorage::AddFriend(PlayerKey player, PlayerKey friend_key, size_t max_friends, int64_t now) {
    return writer_->Run([&](Connection& c) {
        Query known = c.Prepare("SELECT 1 FROM friends WHERE player = ? AND friend = ?");
        known.Bind(player).Bind(friend_key);
        if (known.Next()) return true;
        Query count = c.Prepare("SELECT COUNT(*) FROM friends WHERE player = ?");
        count.Bind(player);
        count.Next();
        if (static_cast<size_t>(count.Int(0)) >= max_friends) return false;
        c.Prepare("INSERT INTO friends (player, friend, added_at) VALUES (?, ?, ?)")
            .Bind(player)
            .Bind(friend_key)
            .Bind(now)
            .Run();
        return true;
    });
}

void SqliteStorage::RemoveFriend(PlayerKey player, PlayerKey friend_key) {
    writer_->Run([&](Connection& c) {
        c.Prepare("DELETE FROM friends WHERE player = ? AND friend = ?").Bind(player).Bind(friend_key).Run();
    });
}

std::vector<PlayerKey> SqliteStorage::Friends(PlayerKey player) {
    Reader reader = Read();
    Query query = reader->Prepare("SELECT friend FROM friends WHERE player = ?");
    query.Bind(player);
    std::vector<PlayerKey> out;
    while (query.Next()) out.push_back(query.Int(0));
    return out;
}

}  // namespace tabby::server::sqlite
