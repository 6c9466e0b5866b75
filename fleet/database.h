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
  using std::runtime_error::runtime_error;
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
  // Transactions; a read-only one refuses every write.
  virtual void Begin(bool readOnly = false) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
};

// A file name opens SQLite (created when missing); "postgresql://..." or
// "postgres://..." connects to PostgreSQL. A read-only connection refuses
// every write whatever the statements ask (runvane-fleet sql).
std::unique_ptr<Database> OpenDatabase(const std::string& target, bool readOnly = false);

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
