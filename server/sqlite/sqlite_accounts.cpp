// Accounts, identities, sessions and friends; the statements are in account_rows.h.
#include <nlohmann/json.hpp>

#include "server/account_rows.h"
#include "server/sqlite/sqlite_storage.h"

namespace tabby::server::sqlite {

// Runs as one writer job because it may have to add an identity and a session as well as look one
// up. Jobs run one at a time, so two first logins with the same identity cannot both find it free.
std::optional<LoginOutcome> SqliteStorage::Login(Identity kind, const std::string& identity, bool create,
                                      const std::string& new_player_id, const NewSession& session, int64_t now) {
    return writer_->Run([&](Connection& c) { return accounts::Login(c, kind, identity, create, new_player_id, session, now); });
}

// Goes to the writer for the same reason as Login: no other write can take the name while this job
// is running.
std::optional<LoginOutcome> SqliteStorage::CreateBackupAccount(const std::string& name, const std::string& password_hash,
                                                    const std::string& new_player_id, const NewSession& session,
                                                    int64_t now) {
    return writer_->Run([&](Connection& c) { return accounts::CreateBackupAccount(c, name, password_hash, new_player_id, session, now); });
}

std::optional<std::string> SqliteStorage::BackupPasswordHash(const std::string& name) {
    // The reader has a connection of its own, so this neither waits for queued writes nor sees
    // them before they commit.
    Reader reader = Read();
    return accounts::BackupPasswordHash(*reader, name);
}

// Reader connections are opened read-only, so finding a session cannot extend or remove it; that
// takes a writer job.
std::optional<SessionInfo> SqliteStorage::FindSession(const SessionKey& key, int64_t now) {
    Reader reader = Read();
    return accounts::FindSession(*reader, key, now);
}

int64_t SqliteStorage::DeleteExpiredSessions(int64_t now) {
    return writer_->Run([&](Connection& c) { return accounts::DeleteExpiredSessions(c, now); });
}

bool SqliteStorage::DeleteSession(const SessionKey& key) {
    return writer_->Run([&](Connection& c) { return accounts::DeleteSession(c, key); });
}

bool SqliteStorage::SetDisabled(PlayerKey player, bool disabled, int64_t now) {
    return writer_->Run([&](Connection& c) { return accounts::SetDisabled(c, player, disabled, now); });
}

// Sessions have no index by player, so this reads the whole table, and the other queued writes
// wait behind it.
int64_t SqliteStorage::DeleteSessions(PlayerKey player) {
    return writer_->Run([&](Connection& c) { return accounts::DeleteSessions(c, player); });
}

// A player's rows are spread over many tables. The job runs inside a savepoint, so an exception
// part way undoes the deletes already made and the account is not left half removed.
bool SqliteStorage::DeletePlayer(PlayerKey player) {
    return writer_->Run([&](Connection& c) { return accounts::DeletePlayer(c, player); });
}

LinkOutcome SqliteStorage::LinkDevice(PlayerKey player, const std::string& device_id, int64_t now) {
    return writer_->Run([&](Connection& c) { return accounts::LinkDevice(c, player, device_id, now); });
}

UnlinkOutcome SqliteStorage::UnlinkDevice(PlayerKey player, const std::string& device_id) {
    return writer_->Run([&](Connection& c) { return accounts::UnlinkDevice(c, player, device_id); });
}

void SqliteStorage::UpdateProfile(PlayerKey player, ProfileField field, const std::string& value) {
    writer_->Run([&](Connection& c) { accounts::UpdateProfile(c, player, field, value); });
}

void SqliteStorage::SetSocial(PlayerKey player, const std::string& social_id, const std::string& social_name) {
    writer_->Run([&](Connection& c) { accounts::SetSocial(c, player, social_id, social_name); });
}

std::optional<PlayerRecord> SqliteStorage::PlayerByKey(PlayerKey player) {
    Reader reader = Read();
    return accounts::PlayerWithKey(*reader, player);
}

std::optional<PlayerRecord> SqliteStorage::PlayerById(const std::string& player_id) {
    Reader reader = Read();
    return accounts::PlayerWithId(*reader, player_id);
}

std::optional<PlayerRecord> SqliteStorage::PlayerByIdentity(Identity kind, const std::string& identity) {
    Reader reader = Read();
    return accounts::PlayerWithIdentity(*reader, kind, identity);
}

// Records come in the order SQLite finds the rows, not in the order of the argument. For keys 3,
// 7, 3 with only player 3 stored, the result is one record: a repeated key adds nothing and an
// unknown one is skipped. An empty vector becomes the array [] and matches no row.
std::vector<PlayerRecord> SqliteStorage::PlayersByKeys(const std::vector<PlayerKey>& players) {
    // The keys travel as one bound JSON array, so one statement serves any count.
    std::string keys = nlohmann::json(players).dump();
    Reader reader = Read();
    // Declared after the reader so that it is destroyed first: the statement is reset before the
    // connection returns to the pool, where another thread may take it at once.
    Query query = reader->Prepare("SELECT " TABBY_PLAYER_COLUMNS
                                  " FROM players WHERE key IN (SELECT value FROM json_each($1))");
    query.Bind(keys);
    std::vector<PlayerRecord> out;
    while (query.Next()) out.push_back(ReadPlayer(query));
    return out;
}

std::vector<std::string> SqliteStorage::DeviceIds(PlayerKey player) {
    Reader reader = Read();
    return accounts::DeviceIds(*reader, player);
}

// A writer job although it answers with a string, since a read-only connection could not store the
// candidate.
std::string SqliteStorage::SavedGamesIdentity(PlayerKey player, const std::string& candidate) {
    return writer_->Run([&](Connection& c) { return accounts::SavedGamesIdentity(c, player, candidate); });
}

// Any count taken against max_friends still holds at the insert, because no other write runs in
// between.
bool SqliteStorage::AddFriend(PlayerKey player, PlayerKey friend_key, size_t max_friends, int64_t now) {
    return writer_->Run([&](Connection& c) { return accounts::AddFriend(c, player, friend_key, max_friends, now); });
}

void SqliteStorage::RemoveFriend(PlayerKey player, PlayerKey friend_key) {
    writer_->Run([&](Connection& c) { accounts::RemoveFriend(c, player, friend_key); });
}

std::vector<PlayerKey> SqliteStorage::Friends(PlayerKey player) {
    Reader reader = Read();
    return accounts::Friends(*reader, player);
}

}  // namespace tabby::server::sqlite
