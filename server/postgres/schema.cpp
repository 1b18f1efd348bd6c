#include "server/postgres/schema.h"

#include <array>
#include <string>

#include "server/schema_version.h"

namespace tabby::server::postgres {

namespace {

// Step n brings a database from version n to n + 1. Steps are never edited once shipped;
// a change to the layout is a new step at the end.
constexpr std::array<const char*, 7> kSteps = {
    R"sql(
CREATE TABLE players (
  key bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  id text NOT NULL UNIQUE,
  display_name text NOT NULL DEFAULT '',
  avatar_url text NOT NULL DEFAULT '',
  country text NOT NULL DEFAULT '',
  social_id text,
  social_name text,
  saved_games_id text UNIQUE,
  created_at bigint NOT NULL
);
CREATE TABLE identities (
  kind integer NOT NULL,
  identity text NOT NULL,
  player bigint NOT NULL REFERENCES players(key),
  linked_at bigint NOT NULL,
  PRIMARY KEY (kind, identity)
);
CREATE INDEX identities_by_player ON identities(player);
CREATE TABLE sessions (
  issued_at bigint NOT NULL,
  token_hash bytea NOT NULL,
  player bigint NOT NULL REFERENCES players(key),
  expires_at bigint NOT NULL,
  PRIMARY KEY (issued_at, token_hash)
);
CREATE INDEX sessions_by_expiry ON sessions(expires_at);
CREATE TABLE title_data (
  key text PRIMARY KEY,
  value text NOT NULL,
  updated_at bigint NOT NULL
);
CREATE TABLE user_data (
  player bigint NOT NULL REFERENCES players(key),
  key text NOT NULL,
  value text NOT NULL,
  permission text NOT NULL,
  updated_at bigint NOT NULL,
  PRIMARY KEY (player, key)
);
CREATE TABLE publisher_data (
  player bigint NOT NULL REFERENCES players(key),
  key text NOT NULL,
  value text NOT NULL,
  updated_at bigint NOT NULL,
  PRIMARY KEY (player, key)
);
CREATE TABLE remote_settings (
  key text PRIMARY KEY,
  value double precision NOT NULL,
  updated_at bigint NOT NULL
);
CREATE TABLE statistics (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  name text NOT NULL UNIQUE
);
CREATE TABLE statistic_values (
  statistic bigint NOT NULL REFERENCES statistics(id),
  player bigint NOT NULL REFERENCES players(key),
  value bigint NOT NULL,
  reached_seq bigint NOT NULL,
  updated_at bigint NOT NULL,
  PRIMARY KEY (statistic, player)
);
CREATE INDEX statistic_ranking ON statistic_values(statistic, value DESC, reached_seq ASC);
CREATE TABLE friends (
  player bigint NOT NULL REFERENCES players(key),
  friend bigint NOT NULL REFERENCES players(key),
  added_at bigint NOT NULL,
  PRIMARY KEY (player, friend)
);
CREATE TABLE saved_game_names (
  player bigint NOT NULL REFERENCES players(key),
  name text NOT NULL,
  next_revision bigint NOT NULL,
  PRIMARY KEY (player, name)
);
CREATE TABLE saved_games (
  player bigint NOT NULL,
  name text NOT NULL,
  revision bigint NOT NULL,
  data bytea NOT NULL,
  played_time_ms bigint NOT NULL,
  description text NOT NULL,
  modified_at bigint NOT NULL,
  PRIMARY KEY (player, name, revision),
  FOREIGN KEY (player, name) REFERENCES saved_game_names(player, name)
);
CREATE TABLE analytics_events (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  player bigint NOT NULL REFERENCES players(key),
  name text NOT NULL,
  client_time bigint NOT NULL,
  received_at bigint NOT NULL
);
CREATE INDEX analytics_by_name ON analytics_events(name);
)sql",
    // Backup accounts: the password hash of each account reached by a backup-account name.
    R"sql(
CREATE TABLE backup_passwords (
  player bigint PRIMARY KEY REFERENCES players(key),
  password_hash text NOT NULL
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
    // One order of reaching values for every server process on the database.
    R"sql(
CREATE SEQUENCE statistic_seq;
SELECT setval('statistic_seq', COALESCE((SELECT MAX(reached_seq) FROM statistic_values), 0) + 1, false);
)sql",
    // Accounts the operator disabled: when, or NULL.
    R"sql(
ALTER TABLE players ADD COLUMN disabled_at bigint;
)sql",
    // The answers to saved-game commits that carried an idempotency key, so a retry gets
    // the first answer; and the day's analytics events of a player, for the names quota.
    R"sql(
CREATE TABLE saved_game_commits (
  player bigint NOT NULL REFERENCES players(key),
  idempotency_key text NOT NULL,
  request_hash bytea NOT NULL,
  revision bigint NOT NULL,
  conflict integer NOT NULL,
  created_at bigint NOT NULL,
  PRIMARY KEY (player, idempotency_key)
);
DROP INDEX analytics_by_player;
CREATE INDEX analytics_by_player ON analytics_events(player, received_at);
)sql",
};

// Any fixed number will do, as long as nothing else in the database uses it.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7361022901)";

}  // namespace

int CurrentSchemaVersion() { return static_cast<int>(kSteps.size()); }

void Migrate(Connection& connection) {
    Transaction transaction(connection, "BEGIN");
    connection.Execute(kMigrationLock);
    connection.Execute("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    int version = 0;
    {
        Query query = connection.Prepare("SELECT version FROM schema_version");
        if (query.Next()) {
            version = static_cast<int>(query.Int(0));
        } else {
            connection.Prepare("INSERT INTO schema_version (version) VALUES (0)").Run();
        }
    }
    RefuseNewerSchema(version, CurrentSchemaVersion());
    for (; version < CurrentSchemaVersion(); ++version) connection.Execute(kSteps[static_cast<size_t>(version)]);
    connection.Prepare("UPDATE schema_version SET version = $1").Bind(static_cast<int64_t>(version)).Run();
    transaction.Commit();
}

}  // namespace tabby::server::postgres
