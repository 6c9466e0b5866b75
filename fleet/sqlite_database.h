// The embedded database: one SQLite file (Debian's libsqlite3).
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "fleet/database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace runvane::fleet {

class SqliteDatabase final : public Database {
 public:
  SqliteDatabase(const std::string& path, const OpenOptions& options);
  ~SqliteDatabase() override;

  Dialect Kind() const override { return Dialect::Sqlite; }
  Rows Query(std::string_view sql, const Params& params) override;
  void ExecuteScript(std::string_view sql) override;
  std::vector<std::string> Plan(std::string_view sql, const Params& params) override;
  void Begin(bool readOnly) override;
  void Commit() override;
  void Rollback() override;

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  void Open(const std::string& path, const std::string& name, int flags);
  bool Readable();
  sqlite3_stmt* Prepared(std::string_view sql);
  Rows Run(sqlite3_stmt* statement, const Params& params);
  [[noreturn]] void ThrowDatabaseError(const std::string& what) const;
  void StartClock();

  sqlite3* db_ = nullptr;
  // Prepared once per SQL text: ingest runs the same few statements per line.
  std::map<std::string, Statement, std::less<>> statements_;
  bool readOnly_ = false;            // in a read-only transaction
  bool connectionReadOnly_ = false;  // opened so: stays query-only
  std::chrono::milliseconds timeout_;
  std::chrono::steady_clock::time_point deadline_;  // of the statement running
};

}  // namespace runvane::fleet
