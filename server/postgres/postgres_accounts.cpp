// Accounts, identities, sessions and friends; the statements are in account_rows.h.
#include <string>

#include "server/account_rows.h"
#include "server/postgres/postgres_storage.h"

namespace tabby::server::postgres {

std::optional<LoginOutcome> PostgresStorage::Login(Identity kind, const std::string& identity, bool create,
                                      const std::string& new_player_id, const NewSession& session, int64_t now) {
    // Login, CreateBackupAccount and LinkDevice go through Claim, the other account changes below
    // through Write. The lambda captures by reference and works only through c, so it carries
    // nothing over if it is run again.
    return Claim([&](Connection& c) { return accounts::Login(c, kind, identity, create, new_player_id, session, now); });
}

std::optional<LoginOutcome> PostgresStorage::CreateBackupAccount(const std::string& name, const std::string& password_hash,
                                                    const std::string& new_player_id, const NewSession& session,
                                                    int64_t now) {
    return Claim([&](Connection& c) { return accounts::CreateBackupAccount(c, name, password_hash, new_player_id, session, now); });
}

std::optional<std::string> PostgresStorage::BackupPasswordHash(const std::string& name) {
    // The lease lasts to the end of the function, so the connection goes back to the pool only
    // after the result has been built. The other plain reads below follow the same pattern.
    Pool::Lease c = pool_.Borrow();
    return accounts::BackupPasswordHash(*c, name);
}

std::optional<SessionInfo> PostgresStorage::FindSession(const SessionKey& key, int64_t now) {
    Pool::Lease c = pool_.Borrow();
    return accounts::FindSession(*c, key, now);
}

int64_t PostgresStorage::DeleteExpiredSessions(int64_t now) {
    // Unlike DeleteSession, this announces nothing, so a ChangeFeed does not report sessions
    // removed here.
    return Write([&](Connection& c) { return accounts::DeleteExpiredSessions(c, now); });
}

bool PostgresStorage::DeleteSession(const SessionKey& key) {
    return Write([&](Connection& c) {
        bool ended = accounts::DeleteSession(c, key);
        // Sent on the same connection as the deletion, so both belong to one transaction and
        // listeners hear of it only if that commits. When no session was ended, nothing is
        // announced.
        if (ended) Announce(c, SessionEndedPayload(key.token_hash));
        return ended;
    });
}

bool PostgresStorage::SetDisabled(PlayerKey player, bool disabled, int64_t now) {
    return Write([&](Connection& c) {
        bool changed = accounts::SetDisabled(c, player, disabled, now);
        // Only disabling announces revoked sessions; enabling an account, or a call that changed
        // nothing, stays silent.
        if (changed && disabled) Announce(c, SessionsRevokedPayload(player));
        return changed;
    });
}

int64_t PostgresStorage::DeleteSessions(PlayerKey player) {
    return Write([&](Connection& c) {
        // Announced whatever the count, even 0. Standing before the deletion does no harm, as
        // PostgreSQL delivers a notification only at commit.
        Announce(c, SessionsRevokedPayload(player));
        return accounts::DeleteSessions(c, player);
    });
}

bool PostgresStorage::DeletePlayer(PlayerKey player) {
    return Write([&](Connection& c) {
        bool deleted = accounts::DeletePlayer(c, player);
        if (deleted) Announce(c, PlayerDeletedPayload(player));
        return deleted;
    });
}

LinkOutcome PostgresStorage::LinkDevice(PlayerKey player, const std::string& device_id, int64_t now) {
    return Claim([&](Connection& c) { return accounts::LinkDevice(c, player, device_id, now); });
}

UnlinkOutcome PostgresStorage::UnlinkDevice(PlayerKey player, const std::string& device_id) {
    return Write([&](Connection& c) { return accounts::UnlinkDevice(c, player, device_id); });
}

void PostgresStorage::UpdateProfile(PlayerKey player, ProfileField field, const std::string& value) {
    Write([&](Connection& c) {
        accounts::UpdateProfile(c, player, field, value);
        // The announcement carries no player, only that some profile changed, so a listener cannot
        // tell from it which one to read again.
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
        // Only the brace is there before the first key, so the comma is left out once: keys 3, 17
        // and 42 give {3,17,42}, and no keys give {}, which matches no row.
        if (keys.size() > 1) keys += ',';  // appended apart: GCC 12 at -O3 warns falsely on "," + ...
        keys += std::to_string(key);
    }
    keys += '}';
    Pool::Lease c = pool_.Borrow();
    // Without ORDER BY the records come in no promised order; a key without a player is simply
    // missing, and a repeated key does not repeat its record. The query is declared after the
    // lease and so is destroyed before the connection goes back.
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
    // Reads like a lookup but runs as a write; callers should use the returned identity instead of
    // assuming it equals candidate.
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
