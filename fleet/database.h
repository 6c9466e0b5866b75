// The one interface the fleet's queries run through, with an SQLite and a
// PostgreSQL implementation. Every value goes in as a bound parameter
// ($1, $2, ... in the SQL text of both); every failure is a DatabaseError.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace runvane::fleet {

enum class Dialect { Sqlite, Postgresql };

struct DatabaseError : std::runtime_error {
  explicit DatabaseError(const std::string& what, bool retry = false) : std::runtime_error(what), retryable(retry) {}
  // A deadlock, a serialization failure or a lock still held when the
  // wait ran out: the same work may succeed when tried again.
  bool retryable = false;
};

// A value as text; NULL is empty. `number` marks numeric columns, so that
// JSON output can print them as numbers.
struct Cell {
  std::optional<std::string> text;
  bool number = false;
};

struct Rows {
  std::vector<std::string> columns;
  std::vector<std::vector<Cell>> rows;
};

using Params = std::vector<std::optional<std::string>>;

class Database {
 public:
  virtual ~Database() = default;
  virtual Dialect Kind() const = 0;
  // One statement, its parameters bound in order ($1 is params[0]).
  virtual Rows Query(std::string_view sql, const Params& params = {}) = 0;
  // Several statements without parameters (the migration steps).
  virtual void ExecuteScript(std::string_view sql) = 0;
  // How the database would run a statement: one line per plan step.
  virtual std::vector<std::string> Plan(std::string_view sql, const Params& params) = 0;
  // Transactions; a read-only one refuses every write. A writing one takes
  // the write lock at once where the database has one (SQLite), so that two
  // writers wait for each other instead of failing on the upgrade.
  virtual void Begin(bool readOnly = false) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
};

enum class OpenMode {
  Create,    // ingest: an SQLite file is made when missing
  Existing,  // an SQLite file must exist; it may be written (migrated)
  ReadOnly,  // nothing is ever written, whatever the statements ask (the query commands)
};

struct OpenOptions {
  OpenMode mode = OpenMode::Create;
  // Every statement ends with an error after this long; PostgreSQL's own
  // limit, so it holds when this process dies mid-query.
  int statementTimeoutMs = 60000;
};

// A file name opens SQLite; "postgresql://..." or "postgres://..." connects
// to PostgreSQL.
std::unique_ptr<Database> OpenDatabase(const std::string& target, const OpenOptions& options = {});

// "postgresql://..." or "postgres://...".
bool IsPostgresAddress(const std::string& target);

// Rolls back at scope exit unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db, bool readOnly = false) : db_(db) { db_.Begin(readOnly); }
  ~Transaction() {
    if (open_) {
      try {
        db_.Rollback();
      } catch (const DatabaseError&) {  // the connection is gone: nothing to undo
      }
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    db_.Commit();
    open_ = false;
  }

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace runvane::fleet
