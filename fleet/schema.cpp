#include "fleet/schema.h"

#include <ctime>

#include "fleet/report_file.h"
#include "fleet/sql_texts.h"

namespace runvane::fleet {

int Migrate(Database& db) {
  const Dialect d = db.Kind();
  db.Query(NamedQuery(d, "create_schema_version"));
  int version = std::stoi(*db.Query(NamedQuery(d, "schema_version")).rows.at(0).at(0).text);
  for (const Migration& step : Migrations(d)) {
    if (step.version <= version) continue;
    Transaction t(db);
    db.ExecuteScript(step.text);
    db.Query(NamedQuery(d, "record_version"),
             {std::to_string(step.version), step.name, UtcTimeText(std::time(nullptr))});
    t.Commit();
    version = step.version;
  }
  return version;
}

}  // namespace runvane::fleet
