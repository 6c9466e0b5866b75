// The shared database: a PostgreSQL server through Debian's libpq.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "fleet/database.h"

struct pg_conn;

namespace runvane::fleet {

class PostgresDatabase final : public Database {
 public:
  PostgresDatabase(const std::string& address, const OpenOptions& options);
  ~PostgresDatabase() override;

  Dialect Kind() const override { return Dialect::Postgresql; }
  Rows Query(std::string_view sql, const Params& params) override;
  void ExecuteScript(std::string_view sql) override;
  std::vector<std::string> Plan(std::string_view sql, const Params& params) override;
  void Begin(bool readOnly) override;
  void Commit() override;
  void Rollback() override;

 private:
  const std::string& PreparedName(std::string_view sql);

  pg_conn* connection_ = nullptr;
  // Server-side prepared statements, one per SQL text.
  std::map<std::string, std::string, std::less<>> prepared_;
};

}  // namespace runvane::fleet
