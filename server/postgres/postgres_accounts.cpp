// Accounts, identities, sessions and friends; the statements are in account_rows.h.
#include <string>

#include "server/account_rows.h"
#include "server/postgres/postgres_storage.h"

namespace tabby::server::postgres {

std::optional<LoginOutcome> PostgresStorage::Login(Identity kind, const std::string& identity, bool create,
                                      const std::string& new_player_id, const NewSession& session, int64_t now) {
    return Claim([&](Connection& c) { return accounts::Login(c, kind, identity, create, new_player_id, session, now); });
}

std::optional<LoginOutcome> PostgresStorage::CreateBackupAccount(const std::string& name, const std::string& password_hash,
                                                    const std::string& new_player_id, const NewSession& session,
                                                    int64_t now) {
    return Claim([&](Connection& c) { return accounts::CreateBackupAccount(c, name, password_hash, new_player_id, session, now); });
}

std::optional<std::string> PostgresStorage::BackupPasswordHash(const std::string& name) {
    Pool::Lease c = pool_.Borrow();
    return accounts::BackupPasswordHash(*c, name);
}

std::optional<SessionInfo> PostgresStorage::FindSession(const SessionKey& key, int64_t now) {
    Pool::Lease c = pool_.Borrow();
    return accounts::FindSession(*c, key, now);
}

int64_t PostgresStorage::DeleteExpiredSessions(int64_t now) {
    return Write([&](Connection& c) { return accounts::DeleteExpiredSessions(c, now); });
}

bool PostgresStorage::DeleteSession(const SessionKey& key) {
    return Write([&](Connection& c) {
        bool ended = accounts::DeleteSession(c, key);
        if (ended) Announce(c, SessionEndedPayload(key.token_hash));
        return ended;
    });
}

int64_t PostgresStorage::DeleteSessions(PlayerKey player) {
    return Write([&](Connection& c) {
        Announce(c, SessionsRevokedPayload(player));
        return accounts::DeleteSessions(c, player);
    });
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
    return Claim([&](Connection& c) { return accounts::LinkDevice(c, player, device_id, now); });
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
        accounts::UpdateProfile(c, player, field, value);
        Announce(c, kProfilePayload);
    });
}

void PostgresStorage::SetSocial(PlayerKey player, const std::string& social_id, const std::string& social_name) {
    Write([&](Connection& c) {
        accounts::SetSocial(c, player, social_id, social_name);
        Announce(c, kProfilePayload);
    });
}

std::optional<PlayerRecord> PostgresStorage::PlayerByKey(PlayerKey player) {
    Pool::Lease c = pool_.Borrow();
    return accounts::PlayerWithKey(*c, player);
}

std::optional<PlayerRecord> PostgresStorage::PlayerById(const std::string& player_id) {
    Pool::Lease c = pool_.Borrow();
    return accounts::PlayerWithId(*c, player_id);
}

std::optional<PlayerRecord> PostgresStorage::PlayerByIdentity(Identity kind, const std::string& identity) {
    Pool::Lease c = pool_.Borrow();
    return accounts::PlayerWithIdentity(*c, kind, identity);
}

std::vector<PlayerRecord> PostgresStorage::PlayersByKeys(const std::vector<PlayerKey>& players) {
    // The keys travel as one bound array literal (our own numbers), so one statement serves any count.
    std::string keys = "{";
    for (PlayerKey key : players) {
        if (keys.size() > 1) keys += ',';  // appended apart: GCC 12 at -O3 warns falsely on "," + ...
        keys += std::to_string(key);
    }
    keys += '}';
    Pool::Lease c = pool_.Borrow();
    Query query = c->Prepare("SELECT " TABBY_PLAYER_COLUMNS " FROM players WHERE key = ANY($1::bigint[])");
    query.Bind(keys);
    std::vector<PlayerRecord> out;
    while (query.Next()) out.push_back(ReadPlayer(query));
    return out;
}

std::vector<std::string> PostgresStorage::DeviceIds(PlayerKey player) {
    Pool::Lease c = pool_.Borrow();
    return accounts::DeviceIds(*c, player);
}

std::string PostgresStorage::SavedGamesIdentity(PlayerKey player, const std::string& candidate) {
    return Write([&](Connection& c) { return accounts::SavedGamesIdentity(c, player, candidate); });
}

bool PostgresStorage::AddFriend(PlayerKey player, PlayerKey friend_key, size_t max_friends, int64_t now) {
    return Write([&](Connection& c) { return accounts::AddFriend(c, player, friend_key, max_friends, now); });
}

void PostgresStorage::RemoveFriend(PlayerKey player, PlayerKey friend_key) {
    Write([&](Connection& c) {
        accounts::RemoveFriend(c, player, friend_key);
    });
}

std::vector<PlayerKey> PostgresStorage::Friends(PlayerKey player) {
    Pool::Lease c = pool_.Borrow();
    return accounts::Friends(*c, player);
}

}  // namespace tabby::server::postgres
