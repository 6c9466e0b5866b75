// Named queries and migration steps for a dialect. Where the dialects
// differ, this is the one place: a query in sql/postgresql/ or sql/sqlite/
// stands for that dialect instead of the one in sql/, a migration step in
// migrations/postgresql/ or migrations/sqlite/ is that dialect's alone (its
// number is then not used by the other), and the migrations' {{id}}
// becomes the dialect's generated integer key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fleet/database.h"

namespace runvane::fleet {

// The text of sql/NAME.sql for the dialect; throws DatabaseError for an
// unknown name (a fault of the program).
std::string_view NamedQuery(Dialect dialect, std::string_view name);

struct Migration {
  int version;       // 1 for "001_tables.sql"
  std::string name;  // "001_tables"
  std::string text;
};
// In version order.
std::vector<Migration> Migrations(Dialect dialect);

}  // namespace runvane::fleet
