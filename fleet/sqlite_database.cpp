/*
 * Wraps one SQLite connection opened for creating, writing or only reading. A read-only connection
 * that cannot read the file is reopened as an immutable URI, and it gets query_only and an
 * authorizer. Query and ExecuteScript each restart the deadline that the progress handler checks.
 * Query prepares each SQL text once, caches it, and binds $N parameters by number. Begin, Commit
 * and Rollback turn query_only on and back off for read-only transactions on a writable
 * connection.
 */
#include "fleet/sqlite_database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace runvane::fleet {
namespace {

// What a read-only connection may do at all: read, call functions, and
// open and close its transaction. ATTACH, PRAGMA, VACUUM and every write
// are refused before they run.
int ReadOnlyAuthorizer(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
      return SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}

}  // namespace

void SqliteDatabase::StatementDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SqliteDatabase::SqliteDatabase(const std::string& path, const OpenOptions& options)
    : timeout_(std::chrono::milliseconds(options.statementTimeoutMs)) {
  connectionReadOnly_ = options.mode == OpenMode::ReadOnly;
  // Only Create may make a new file; otherwise a missing file gets this message rather than one
  // from the engine.
  if (options.mode != OpenMode::Create) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
      throw DatabaseError(path + ": no such database (runvane-fleet ingest makes one)");
    }
  }
  const int flags = connectionReadOnly_                ? SQLITE_OPEN_READONLY
                    : options.mode == OpenMode::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                       : SQLITE_OPEN_READWRITE;
  Open(path, path, flags);
  // Readable fails only on READONLY or CANTOPEN, which is the case the immutable reopen handles.
  if (connectionReadOnly_ && !Readable()) {
    // A database in WAL mode whose folder this user may not write: its
    // shared-memory file cannot be made, so the file is read as it stands.
    std::string uri = "file:";
    for (const char c : path) {
      // In a URI these would start an escape, a query or a fragment, so they are percent-encoded:
      // "a?b.db" becomes "file:a%3Fb.db".
      if (c == '%' || c == '?' || c == '#') {
        static constexpr char kHex[] = "0123456789ABCDEF";
        uri += {'%', kHex[static_cast<unsigned char>(c) >> 4], kHex[c & 0xF]};
      } else {
        uri += c;
      }
    }
    // The first handle is closed before Open puts the new one into db_.
    sqlite3_close(db_);
    db_ = nullptr;
    Open(path, uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  }
  // Another process ingesting at the same time waits rather than fails.
  sqlite3_busy_timeout(db_, std::max(options.statementTimeoutMs, 1000));
  // The statement time limit: checked every few thousand steps of the engine.
  sqlite3_progress_handler(
      db_, 4000,
      [](void* self) {
        // A nonzero return interrupts the statement, and ThrowDatabaseError turns SQLITE_INTERRUPT
        // into the time-limit message.
        return std::chrono::steady_clock::now() > static_cast<SqliteDatabase*>(self)->deadline_ ? 1 : 0;
      },
      this);
  if (connectionReadOnly_) {
    ExecuteScript("PRAGMA query_only = 1");
    sqlite3_set_authorizer(db_, ReadOnlyAuthorizer, nullptr);
  } else {
    // Readers go on while one process ingests.
    ExecuteScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
    // A batch of reports fits in memory: pages go to the log once, at
    // commit, and each insert's statement journal stays off the disk.
    ExecuteScript("PRAGMA cache_size = -65536; PRAGMA temp_store = MEMORY;");
  }
}

void SqliteDatabase::Open(const std::string& path, const std::string& name, int flags) {
  if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 may hand back a handle even when it fails, and that handle must still be
    // closed; a null handle means it could not be allocated.
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError(path + ": " + why);
  }
  // With extended codes on, callers mask with 0xFF to get the primary code.
  sqlite3_extended_result_codes(db_, 1);
}

bool SqliteDatabase::Readable() {
  const int rc = sqlite3_exec(db_, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xFF;
  return rc != SQLITE_READONLY && rc != SQLITE_CANTOPEN;
}

SqliteDatabase::~SqliteDatabase() {
  // The cached statements are finalized first, because SQLite will not close a connection that
  // still has unfinalized statements.
  statements_.clear();
  sqlite3_close(db_);
}

void SqliteDatabase::ThrowDatabaseError(const std::string& what) const {
  const int code = sqlite3_extended_errcode(db_);
  if ((code & 0xFF) == SQLITE_INTERRUPT) {
    throw DatabaseError(what + ": the statement ran longer than the time limit (--timeout)");
  }
  const int primary = code & 0xFF;
  // The second argument is true only for BUSY or LOCKED.
  throw DatabaseError(what + ": " + sqlite3_errmsg(db_), primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

void SqliteDatabase::StartClock() { deadline_ = std::chrono::steady_clock::now() + timeout_; }

sqlite3_stmt* SqliteDatabase::Prepared(std::string_view sql) {
  // std::less<> lets a string_view find the cached string key without building a copy.
  if (const auto it = statements_.find(sql); it != statements_.end()) return it->second.get();
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK)
    ThrowDatabaseError("SQL");
  // The statement is owned before the checks below, so it is finalized if one of them throws.
  Statement statement(raw);
  // SQLite prepares no statement for text that holds only blanks or comments.
  if (!raw) throw DatabaseError("SQL: no statement");
  // Only blanks and ";" may follow, so "SELECT 1; SELECT 2" is refused, and so is a trailing
  // comment.
  for (; tail && tail < sql.data() + sql.size(); ++tail) {
    if (*tail != ' ' && *tail != '\n' && *tail != '\t' && *tail != '\r' && *tail != ';') {
      throw DatabaseError("SQL: one statement at a time");
    }
  }
  return statements_.emplace(std::string(sql), std::move(statement)).first->second.get();
}

Rows SqliteDatabase::Run(sqlite3_stmt* s, const Params& params) {
  // The statement is cached, so the previous run's state and bindings are cleared first.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  // "$1" is parameter 1 of the list whatever order the text names them in.
  for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i) {
    const char* name = sqlite3_bind_parameter_name(s, i);
    // "$2" gives 2; names such as ":x" or "?1" give 0 and are refused below.
    const long index = name && name[0] == '$' ? std::strtol(name + 1, nullptr, 10) : 0;
    if (index < 1 || static_cast<std::size_t>(index) > params.size()) {
      throw DatabaseError(std::string("SQL: parameter ") + (name ? name : "?") + " has no value");
    }
    const auto& value = params[static_cast<std::size_t>(index - 1)];
    // SQLITE_TRANSIENT makes SQLite copy the bytes; an empty optional binds NULL.
    const int rc = value ? sqlite3_bind_text(s, i, value->data(), static_cast<int>(value->size()), SQLITE_TRANSIENT)
                         : sqlite3_bind_null(s, i);
    if (rc != SQLITE_OK) ThrowDatabaseError("bind");
  }
  Rows rows;
  const int columns = sqlite3_column_count(s);
  for (int c = 0; c < columns; ++c) rows.columns.emplace_back(sqlite3_column_name(s, c));
  for (;;) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      // The reset keeps the cached statement from being left partway through a run.
      sqlite3_reset(s);
      ThrowDatabaseError("SQL");
    }
    auto& row = rows.rows.emplace_back();
    for (int c = 0; c < columns; ++c) {
      const int type = sqlite3_column_type(s, c);
      Cell cell;
      if (type != SQLITE_NULL) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        // column_text converts numbers to text, and column_bytes is read after it so the length is
        // that of the text.
        cell.text = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
      }
      cell.number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
      row.push_back(std::move(cell));
    }
  }
  // The reset ends the read, so its locks are not held until the next run.
  sqlite3_reset(s);
  return rows;
}

Rows SqliteDatabase::Query(std::string_view sql, const Params& params) {
  StartClock();
  return Run(Prepared(sql), params);
}

void SqliteDatabase::ExecuteScript(std::string_view sql) {
  StartClock();
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) ThrowDatabaseError("SQL");
}

std::vector<std::string> SqliteDatabase::Plan(std::string_view sql, const Params& params) {
  // EXPLAIN QUERY PLAN rows: id, parent, notused, detail; indented by depth.
  const Rows rows = Query("EXPLAIN QUERY PLAN " + std::string(sql), params);
  std::map<std::string, int> depth;
  std::vector<std::string> lines;
  for (const auto& row : rows.rows) {
    // A row's depth is its parent's depth plus one. With rows (2, parent 0) and (5, parent 2), row
    // 2 gets depth 1 and no indent, and row 5 gets depth 2 and two spaces.
    const int d = depth[row[1].text.value_or("0")] + 1;
    depth[row[0].text.value_or("")] = d;
    lines.push_back(std::string(static_cast<std::size_t>(2 * (d - 1)), ' ') + row[3].text.value_or(""));
  }
  return lines;
}

void SqliteDatabase::Begin(bool readOnly) {
  // BEGIN IMMEDIATE takes the write lock at the start, so a second writer waits here under the
  // busy timeout.
  ExecuteScript(readOnly || connectionReadOnly_ ? "BEGIN" : "BEGIN IMMEDIATE");
  // A read-only connection keeps query_only on for good, so only a writable connection records the
  // flag that Commit and Rollback clear.
  readOnly_ = readOnly && !connectionReadOnly_;
  if (readOnly_) ExecuteScript("PRAGMA query_only = 1");
}

void SqliteDatabase::Commit() {
  ExecuteScript("COMMIT");
  if (readOnly_) ExecuteScript("PRAGMA query_only = 0");
  readOnly_ = false;
}

void SqliteDatabase::Rollback() {
  ExecuteScript("ROLLBACK");
  if (readOnly_) ExecuteScript("PRAGMA query_only = 0");
  readOnly_ = false;
}

}  // namespace runvane::fleet
