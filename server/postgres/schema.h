#pragma once
// The PostgreSQL layout and its migrations, kept in a one-row schema_version table.

#include "server/postgres/connection.h"

namespace tabby::server::postgres {

int CurrentSchemaVersion();
// Brings the database up to this build's layout; refuses one from a newer build. Servers
// starting at once on one database take turns through an advisory lock.
void Migrate(Connection& connection);

}  // namespace tabby::server::postgres
