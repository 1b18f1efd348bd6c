// Accounts, identities, sessions and friends.
#include <string>

#include "server/postgres/postgres_storage.h"

namespace tabby::server::postgres {

namespace {

std::optional<PlayerRecord> PlayerWithKey(Connection& c, PlayerKey player) {
    Query query = c.Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE key = $1");
    query.Bind(player);
    if (!query.Next()) return std::nullopt;
    return ReadPlayer(query);
}

std::optional<PlayerKey> IdentityOwner(Connection& c, Identity kind, const std::string& identity) {
    Query query = c.Prepare("SELECT player FROM identities WHERE kind = $1 AND identity = $2");
    query.Bind(static_cast<int64_t>(kind)).Bind(identity);
    if (!query.Next()) return std::nullopt;
    return query.Int(0);
}

void AddIdentity(Connection& c, Identity kind, const std::string& identity, PlayerKey player, int64_t now) {
    c.Prepare("INSERT INTO identities (kind, identity, player, linked_at) VALUES ($1, $2, $3, $4)")
        .Bind(static_cast<int64_t>(kind))
        .Bind(identity)
        .Bind(player)
        .Bind(now)
        .Run();
}

PlayerKey AddPlayer(Connection& c, Identity kind, const std::string& identity, const std::string& player_id,
                    int64_t now) {
    Query insert = c.Prepare("INSERT INTO players (id, created_at) VALUES ($1, $2) RETURNING key");
    insert.Bind(player_id).Bind(now);
    insert.Next();
    PlayerKey player = insert.Int(0);
    AddIdentity(c, kind, identity, player, now);
    return player;
}

void AddSession(Connection& c, PlayerKey player, const NewSession& session) {
    c.Prepare("INSERT INTO sessions (issued_at, token_hash, player, expires_at) VALUES ($1, $2, $3, $4)")
        .Bind(session.key.issued_at)
        .BindBlob(session.key.token_hash.data(), session.key.token_hash.size())
        .Bind(player)
        .Bind(session.expires_at)
        .Run();
}

// A bigint[] literal; the keys are our own numbers.
std::string KeyArray(const std::vector<PlayerKey>& keys) {
    std::string out = "{";
    for (PlayerKey key : keys) {
        if (out.size() > 1) out += ',';
        out += std::to_string(key);
    }
    return out + "}";
}

}  // namespace

std::optional<LoginOutcome> PostgresStorage::Login(Identity kind, const std::string& identity, bool create,
                                                   const std::string& new_player_id, const NewSession& session,
                                                   int64_t now) {
    return Write([&](Connection& c) -> std::optional<LoginOutcome> {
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

std::optional<LoginOutcome> PostgresStorage::CreateBackupAccount(const std::string& name, const std::string& password_hash,
                                                                 const std::string& new_player_id,
                                                                 const NewSession& session, int64_t now) {
    return Write([&](Connection& c) -> std::optional<LoginOutcome> {
        if (IdentityOwner(c, Identity::kBackupName, name)) return std::nullopt;
        PlayerKey player = AddPlayer(c, Identity::kBackupName, name, new_player_id, now);
        c.Prepare("INSERT INTO backup_passwords (player, password_hash) VALUES ($1, $2)").Bind(player).Bind(password_hash).Run();
        AddSession(c, player, session);
        return LoginOutcome{*PlayerWithKey(c, player), true};
    });
}

std::optional<std::string> PostgresStorage::BackupPasswordHash(const std::string& name) {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare(
        "SELECT b.password_hash FROM identities i JOIN backup_passwords b ON b.player = i.player "
        "WHERE i.kind = $1 AND i.identity = $2");
    query.Bind(static_cast<int64_t>(Identity::kBackupName)).Bind(name);
    if (!query.Next()) return std::nullopt;
    return query.Text(0);
}

std::optional<SessionInfo> PostgresStorage::FindSession(const SessionKey& key, int64_t now) {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare(
        "SELECT s.player, p.id, s.expires_at FROM sessions s JOIN players p ON p.key = s.player "
        "WHERE s.issued_at = $1 AND s.token_hash = $2 AND s.expires_at > $3");
    query.Bind(key.issued_at).BindBlob(key.token_hash.data(), key.token_hash.size()).Bind(now);
    if (!query.Next()) return std::nullopt;
    return SessionInfo{query.Int(0), query.Text(1), query.Int(2)};
}

int64_t PostgresStorage::DeleteExpiredSessions(int64_t now) {
    return Write([&](Connection& c) { return c.Prepare("DELETE FROM sessions WHERE expires_at <= $1").Bind(now).Run(); });
}

bool PostgresStorage::DeleteSession(const SessionKey& key) {
    return Write([&](Connection& c) {
        return c.Prepare("DELETE FROM sessions WHERE issued_at = $1 AND token_hash = $2")
                   .Bind(key.issued_at)
                   .BindBlob(key.token_hash.data(), key.token_hash.size())
                   .Run() > 0;
    });
}

int64_t PostgresStorage::DeleteSessions(PlayerKey player) {
    return Write([&](Connection& c) { return c.Prepare("DELETE FROM sessions WHERE player = $1").Bind(player).Run(); });
}

bool PostgresStorage::DeletePlayer(PlayerKey player) {
    // Rows that point at the player go before the player's own row.
    static constexpr const char* kDeletes[] = {
        "DELETE FROM identities WHERE player = $1",
        "DELETE FROM sessions WHERE player = $1",
        "DELETE FROM user_data WHERE player = $1",
        "DELETE FROM publisher_data WHERE player = $1",
        "DELETE FROM statistic_values WHERE statistic IN (SELECT id FROM statistics) AND player = $1",
        "DELETE FROM friends WHERE player = $1 OR friend = $1",
        "DELETE FROM saved_games WHERE player = $1",
        "DELETE FROM saved_game_names WHERE player = $1",
        "DELETE FROM analytics_events WHERE player = $1",
        "DELETE FROM backup_passwords WHERE player = $1",
    };
    return Write([&](Connection& c) {
        for (const char* sql : kDeletes) c.Prepare(sql).Bind(player).Run();
        return c.Prepare("DELETE FROM players WHERE key = $1").Bind(player).Run() > 0;
    });
}

LinkOutcome PostgresStorage::LinkDevice(PlayerKey player, const std::string& device_id, int64_t now) {
    return Write([&](Connection& c) {
        std::optional<PlayerKey> owner = IdentityOwner(c, Identity::kDevice, device_id);
        if (owner) return *owner == player ? LinkOutcome::kAlreadyLinkedHere : LinkOutcome::kLinkedElsewhere;
        AddIdentity(c, Identity::kDevice, device_id, player, now);
        return LinkOutcome::kLinked;
    });
}

UnlinkOutcome PostgresStorage::UnlinkDevice(PlayerKey player, const std::string& device_id) {
    return Write([&](Connection& c) {
        if (IdentityOwner(c, Identity::kDevice, device_id) != player) return UnlinkOutcome::kNotLinkedHere;
        Query count = c.Prepare("SELECT COUNT(*) FROM identities WHERE player = $1");
        count.Bind(player);
        if (!count.Next() || count.Int(0) <= 1) return UnlinkOutcome::kLastIdentity;
        c.Prepare("DELETE FROM identities WHERE kind = $1 AND identity = $2")
            .Bind(static_cast<int64_t>(Identity::kDevice))
            .Bind(device_id)
            .Run();
        return UnlinkOutcome::kUnlinked;
    });
}

void PostgresStorage::UpdateProfile(PlayerKey player, ProfileField field, const std::string& value) {
    Write([&](Connection& c) {
        // One fixed statement per field: the column is chosen here, never from input.
        const char* sql = nullptr;
        switch (field) {
            case ProfileField::kDisplayName: sql = "UPDATE players SET display_name = $1 WHERE key = $2"; break;
            case ProfileField::kAvatarUrl: sql = "UPDATE players SET avatar_url = $1 WHERE key = $2"; break;
            case ProfileField::kCountry: sql = "UPDATE players SET country = $1 WHERE key = $2"; break;
        }
        c.Prepare(sql).Bind(value).Bind(player).Run();
        Announce(c, kProfilePayload);
    });
}

void PostgresStorage::SetSocial(PlayerKey player, const std::string& social_id, const std::string& social_name) {
    Write([&](Connection& c) {
        c.Prepare("UPDATE players SET social_id = $1, social_name = $2 WHERE key = $3")
            .Bind(social_id)
            .Bind(social_name)
            .Bind(player)
            .Run();
        Announce(c, kProfilePayload);
    });
}

std::optional<PlayerRecord> PostgresStorage::PlayerByKey(PlayerKey player) {
    Pool::Lease c = pool_.Borrow();
    return PlayerWithKey(*c, player);
}

std::optional<PlayerRecord> PostgresStorage::PlayerById(const std::string& player_id) {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE id = $1");
    query.Bind(player_id);
    if (!query.Next()) return std::nullopt;
    return ReadPlayer(query);
}

std::optional<PlayerRecord> PostgresStorage::PlayerByIdentity(Identity kind, const std::string& identity) {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE key = "
                             "(SELECT player FROM identities WHERE kind = $1 AND identity = $2)");
    query.Bind(static_cast<int64_t>(kind)).Bind(identity);
    if (!query.Next()) return std::nullopt;
    return ReadPlayer(query);
}

std::vector<PlayerRecord> PostgresStorage::PlayersByKeys(const std::vector<PlayerKey>& players) {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE key = ANY($1::bigint[])");
    query.Bind(KeyArray(players));
    std::vector<PlayerRecord> out;
    while (query.Next()) out.push_back(ReadPlayer(query));
    return out;
}

std::vector<std::string> PostgresStorage::DeviceIds(PlayerKey player) {
    Pool::Lease c = pool_.Borrow();
    Query query =
        c->Prepare("SELECT identity FROM identities WHERE player = $1 AND kind = $2 ORDER BY linked_at, identity");
    query.Bind(player).Bind(static_cast<int64_t>(Identity::kDevice));
    std::vector<std::string> out;
    while (query.Next()) out.push_back(query.Text(0));
    return out;
}

std::string PostgresStorage::SavedGamesIdentity(PlayerKey player, const std::string& candidate) {
    return Write([&](Connection& c) {
        Query query = c.Prepare(
            "UPDATE players SET saved_games_id = COALESCE(saved_games_id, $1) WHERE key = $2 RETURNING saved_games_id");
        query.Bind(candidate).Bind(player);
        if (!query.Next()) throw StorageError("no such player");
        return query.Text(0);
    });
}

bool PostgresStorage::AddFriend(PlayerKey player, PlayerKey friend_key, size_t max_friends, int64_t now) {
    return Write([&](Connection& c) {
        Query known = c.Prepare("SELECT 1 FROM friends WHERE player = $1 AND friend = $2");
        known.Bind(player).Bind(friend_key);
        if (known.Next()) return true;
        Query count = c.Prepare("SELECT COUNT(*) FROM friends WHERE player = $1");
        count.Bind(player);
        count.Next();
        if (static_cast<size_t>(count.Int(0)) >= max_friends) return false;
        c.Prepare("INSERT INTO friends (player, friend, added_at) VALUES ($1, $2, $3)")
            .Bind(player)
            .Bind(friend_key)
            .Bind(now)
            .Run();
        return true;
    });
}

void PostgresStorage::RemoveFriend(PlayerKey player, PlayerKey friend_key) {
    Write([&](Connection& c) {
        c.Prepare("DELETE FROM friends WHERE player = $1 AND friend = $2").Bind(player).Bind(friend_key).Run();
    });
}

std::vector<PlayerKey> PostgresStorage::Friends(PlayerKey player) {
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT friend FROM friends WHERE player = $1");
    query.Bind(player);
    std::vector<PlayerKey> out;
    while (query.Next()) out.push_back(query.Int(0));
    return out;
}

}  // namespace tabby::server::postgres
