// The schema's version: the migration steps not yet recorded in
// schema_version are applied in order, in one transaction that one process
// holds at a time, so that two processes starting on a new database at once
// both find the schema made once.
#pragma once

#include "fleet/database.h"

namespace runvane::fleet {

// Brings the database to the newest schema; returns the version it has.
int Migrate(Database& db);

// The version the database has: 0 when it holds no schema yet.
int SchemaVersion(Database& db);

// The version this program writes and reads.
int NewestSchemaVersion(Dialect dialect);

}  // namespace runvane::fleet
