#include "fleet/schema.h"

#include <ctime>

#include "fleet/report_check.h"
#include "fleet/sql_texts.h"

namespace runvane::fleet {

int SchemaVersion(Database& db) {
  const Dialect d = db.Kind();
  if (*db.Query(NamedQuery(d, "has_schema")).rows.at(0).at(0).text == "0") return 0;
  return std::stoi(*db.Query(NamedQuery(d, "schema_version")).rows.at(0).at(0).text);
}

int NewestSchemaVersion(Dialect dialect) { return Migrations(dialect).back().version; }

int Migrate(Database& db) {
  const Dialect d = db.Kind();
  const int newest = NewestSchemaVersion(d);
  if (const int version = SchemaVersion(db); version >= newest) return version;
  try {
    db.Query(NamedQuery(d, "create_schema_version"));
  } catch (const DatabaseError&) {
    // PostgreSQL: another process made the table in the same moment, and
    // the loser of that race learns it from a unique index of the catalog.
    db.Query(NamedQuery(d, "create_schema_version"));
  }
  Transaction t(db);
  db.Query(NamedQuery(d, "lock_schema"));
  int version = SchemaVersion(db);
  for (const Migration& step : Migrations(d)) {
    if (step.version <= version) continue;
    db.ExecuteScript(step.text);
    db.Query(NamedQuery(d, "record_version"),
             {std::to_string(step.version), step.name, UtcTimeText(std::time(nullptr))});
    version = step.version;
  }
  t.Commit();
  return version;
}

}  // namespace runvane::fleet
