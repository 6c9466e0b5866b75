#include "fleet/database.h"
#include "fleet/postgres_database.h"
#include "fleet/sqlite_database.h"

namespace runvane::fleet {

std::unique_ptr<Database> OpenDatabase(const std::string& target, bool readOnly) {
  if (target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0) {
    return std::make_unique<PostgresDatabase>(target, readOnly);
  }
  return std::make_unique<SqliteDatabase>(target, readOnly);
}

}  // namespace runvane::fleet
