#pragma once
// The database schema, kept in PRAGMA user_version and brought up to date step by step.

#include "server/sqlite/connection.h"

namespace tabby::server::sqlite {

// The schema version this build writes.
int CurrentSchemaVersion();
// Applies every missing step, each in its own transaction. Refuses a database written by
// a newer build rather than guessing at its layout.
void Migrate(Connection& connection);

}  // namespace tabby::server::sqlite
