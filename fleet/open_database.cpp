#include "fleet/database.h"
#include "fleet/postgres_database.h"
#include "fleet/sqlite_database.h"

namespace runvane::fleet {

bool IsPostgresAddress(const std::string& target) {
  return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> OpenDatabase(const std::string& target, const OpenOptions& options) {
  if (IsPostgresAddress(target)) return std::make_unique<PostgresDatabase>(target, options);
  return std::make_unique<SqliteDatabase>(target, options);
}

}  // namespace runvane::fleet
