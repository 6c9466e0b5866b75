// The schema's version: the migration steps not yet recorded in
// schema_version are applied in order, each in its own transaction.
#pragma once

#include "fleet/database.h"

namespace runvane::fleet {

// Brings the database to the newest schema; returns the version it has.
int Migrate(Database& db);

}  // namespace runvane::fleet
