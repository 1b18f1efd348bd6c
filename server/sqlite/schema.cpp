#include "server/sqlite/schema.h"

#include <array>
#include <string>

#include "server/schema_version.h"

namespace tabby::server::sqlite {

namespace {

// Step n brings a database from version n to n + 1. Steps are never edited once shipped;
// a change to the layout is a new step at the end.
constexpr std::array<const char*, 8> kSteps = {
    R"sql(
CREATE TABLE players (
  key INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL DEFAULT '',
  avatar_url TEXT NOT NULL DEFAULT '',
  country TEXT NOT NULL DEFAULT '',
  social_id TEXT,
  social_name TEXT,
  saved_games_id TEXT UNIQUE,
  created_at INTEGER NOT NULL
);
CREATE TABLE identities (
  kind INTEGER NOT NULL,
  identity TEXT NOT NULL,
  player INTEGER NOT NULL REFERENCES players(key),
  linked_at INTEGER NOT NULL,
  PRIMARY KEY (kind, identity)
) WITHOUT ROWID;
CREATE INDEX identities_by_player ON identities(player);
CREATE TABLE sessions (
  token_hash BLOB PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players(key),
  expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_by_expiry ON sessions(expires_at);
CREATE TABLE title_data (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  updated_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE user_data (
  player INTEGER NOT NULL REFERENCES players(key),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  permission TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (player, key)
) WITHOUT ROWID;
CREATE TABLE publisher_data (
  player INTEGER NOT NULL REFERENCES players(key),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (player, key)
) WITHOUT ROWID;
CREATE TABLE remote_settings (
  key TEXT PRIMARY KEY,
  value REAL NOT NULL,
  updated_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE statistics (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE
);
CREATE TABLE statistic_values (
  statistic INTEGER NOT NULL REFERENCES statistics(id),
  player INTEGER NOT NULL REFERENCES players(key),
  value INTEGER NOT NULL,
  reached_seq INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (statistic, player)
) WITHOUT ROWID;
CREATE INDEX statistic_ranking ON statistic_values(statistic, value DESC, reached_seq ASC);
CREATE TABLE friends (
  player INTEGER NOT NULL REFERENCES players(key),
  friend INTEGER NOT NULL REFERENCES players(key),
  added_at INTEGER NOT NULL,
  PRIMARY KEY (player, friend)
) WITHOUT ROWID;
CREATE TABLE saved_game_names (
  player INTEGER NOT NULL REFERENCES players(key),
  name TEXT NOT NULL,
  next_revision INTEGER NOT NULL,
  PRIMARY KEY (player, name)
) WITHOUT ROWID;
CREATE TABLE saved_games (
  player INTEGER NOT NULL,
  name TEXT NOT NULL,
  revision INTEGER NOT NULL,
  data BLOB NOT NULL,
  played_time_ms INTEGER NOT NULL,
  description TEXT NOT NULL,
  modified_at INTEGER NOT NULL,
  PRIMARY KEY (player, name, revision),
  FOREIGN KEY (player, name) REFERENCES saved_game_names(player, name)
) WITHOUT ROWID;
CREATE TABLE analytics_events (
  id INTEGER PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players(key),
  name TEXT NOT NULL,
  client_time INTEGER NOT NULL,
  received_at INTEGER NOT NULL
);
CREATE INDEX analytics_by_name ON analytics_events(name);
)sql",
    // Sessions keyed by login time first: a batch of logins appends to the last page or two
    // instead of dirtying one random page each, which kept the WAL copy-back in every few
    // commits. Tokens of the old shape cannot be keyed this way; their players log in again.
    R"sql(
DROP TABLE sessions;
CREATE TABLE sessions (
  issued_at INTEGER NOT NULL,
  token_hash BLOB NOT NULL,
  player INTEGER NOT NULL REFERENCES players(key),
  expires_at INTEGER NOT NULL,
  PRIMARY KEY (issued_at, token_hash)
) WITHOUT ROWID;
CREATE INDEX sessions_by_expiry ON sessions(expires_at);
)sql",
    // Backup accounts: the password hash of each account reached by a backup-account name.
    R"sql(
CREATE TABLE backup_passwords (
  player INTEGER PRIMARY KEY REFERENCES players(key),
  password_hash TEXT NOT NULL
);
)sql",
    // Sessions by player, so that revoking all of a player's sessions reads only theirs.
    R"sql(
CREATE INDEX sessions_by_player ON sessions(player);
)sql",
    // Deleting an account finds its analytics events and its place in others' friend lists.
    R"sql(
CREATE INDEX analytics_by_player ON analytics_events(player);
CREATE INDEX friends_by_friend ON friends(friend);
)sql",
    // Accounts the operator disabled: when, or NULL.
    R"sql(
ALTER TABLE players ADD COLUMN disabled_at INTEGER;
)sql",
    // No index of sessions by player: it put one random page into every login's commit,
    // which brought the WAL copy-back into every few commits and kept the login p99 above
    // 10 ms. Ending all of a player's sessions (revoke, disable, delete) reads the whole
    // table instead, on the rare calls that do it.
    R"sql(
DROP INDEX sessions_by_player;
)sql",
    // The answers to saved-game commits that carried an idempotency key, so a retry gets
    // the first answer; and the day's analytics events of a player, for the names quota.
    R"sql(
CREATE TABLE saved_game_commits (
  player INTEGER NOT NULL REFERENCES players(key),
  idempotency_key TEXT NOT NULL,
  request_hash BLOB NOT NULL,
  revision INTEGER NOT NULL,
  conflict INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (player, idempotency_key)
) WITHOUT ROWID;
DROP INDEX analytics_by_player;
CREATE INDEX analytics_by_player ON analytics_events(player, received_at);
)sql",
};

int StoredVersion(Connection& connection) {
    Query query = connection.Prepare("PRAGMA user_version");
    return query.Next() ? static_cast<int>(query.Int(0)) : 0;
}

// PRAGMA takes no bound parameters; the step number is ours, never outside input.
void SetStoredVersion(Connection& connection, int version) {
    std::string sql = "PRAGMA user_version=" + std::to_string(version);
    connection.ExecuteScript(sql.c_str());
}

}  // namespace

int CurrentSchemaVersion() { return static_cast<int>(kSteps.size()); }

void Migrate(Connection& connection) {
    for (;;) {
        // Read the version inside the write lock so two servers starting at once agree.
        Transaction transaction(connection, "BEGIN IMMEDIATE");
        int version = StoredVersion(connection);
        RefuseNewerSchema(version, CurrentSchemaVersion());
        if (version == CurrentSchemaVersion()) return;
        connection.ExecuteScript(kSteps[static_cast<size_t>(version)]);
        SetStoredVersion(connection, version + 1);
        transaction.Commit();
    }
}

}  // namespace tabby::server::sqlite
