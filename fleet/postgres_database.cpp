/*
 * Implements Database over one libpq connection, which the constructor sets up before any query
 * runs. Query prepares each distinct SQL text once on the server, keeps its name in prepared_, and
 * runs it with text parameters. ExecuteScript sends raw SQL that may hold several statements. Both
 * read their results through ReadRows. Every failure becomes a DatabaseError that carries the
 * connection's message and a flag for work that may be tried again.
 */
#include "fleet/postgres_database.h"

#include <libpq-fe.h>

namespace runvane::fleet {
namespace {

// Owns one result.
struct Result {
  PGresult* r;
  explicit Result(PGresult* result) : r(result) {}
  ~Result() { PQclear(r); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
};

// Type identifiers of pg_type for int2, int4, int8, oid, float4, float8, numeric.
bool IsNumericType(Oid type) {
  return type == 21 || type == 23 || type == 20 || type == 26 || type == 700 || type == 701 || type == 1700;
}

void IgnoreNotice(void*, const char*) {}

}  // namespace

PostgresDatabase::PostgresDatabase(const std::string& address, const OpenOptions& options)
    : connection_(PQconnectdb(address.c_str())) {
  // PQconnectdb returns null only when it cannot allocate; a connection that failed is still an
  // object, and it must be freed with PQfinish before throwing.
  if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
    const std::string why = connection_ ? PQerrorMessage(connection_) : "out of memory";
    PQfinish(connection_);
    connection_ = nullptr;
    // find_last_not_of('\n') + 1 drops the trailing newlines, so "timeout expired\n" keeps its 15
    // characters; a message made only of newlines yields npos + 1, that is 0, and an empty reason.
    throw DatabaseError("PostgreSQL: " + why.substr(0, why.find_last_not_of('\n') + 1));
  }
  // "relation already exists, skipping" and the like are no news here.
  PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
  ExecuteScript("SET client_encoding = 'UTF8'");
  // The server's own clocks: a statement, or a transaction left open by a
  // client that died, ends there whatever becomes of this process.
  const std::string ms = std::to_string(options.statementTimeoutMs);
  // Both settings take milliseconds and go in one PQexec, which runs statements separated by
  // semicolons; with 30000, each statement and each idle open transaction ends after 30 seconds.
  ExecuteScript("SET statement_timeout = " + ms + "; SET idle_in_transaction_session_timeout = " + ms);
  // With this default, every BEGIN of the session starts read-only, Begin(false) included, so the
  // server refuses writes.
  if (options.mode == OpenMode::ReadOnly) ExecuteScript("SET default_transaction_read_only = on");
}

PostgresDatabase::~PostgresDatabase() { PQfinish(connection_); }

namespace {

// Deadlock detected, serialization failure: the work may be tried again.
bool IsRetryable(const PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  return state && (std::string_view(state) == "40P01" || std::string_view(state) == "40001");
}

[[noreturn]] void ThrowDatabaseError(pg_conn* c, const PGresult* result, const char* what) {
  std::string why = PQerrorMessage(c);
  while (!why.empty() && why.back() == '\n') why.pop_back();
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // 57014 is the SQLSTATE of a cancelled statement, which the statement_timeout set in the
  // constructor produces, so the message names the option behind that limit.
  if (state && std::string_view(state) == "57014") why += " (the time limit is --timeout)";
  throw DatabaseError(std::string(what) + ": " + why, IsRetryable(result));
}

Rows ReadRows(pg_conn* c, const Result& result) {
  const ExecStatusType status = PQresultStatus(result.r);
  // Results with rows and results of commands both pass, so the same reader serves SELECTs and
  // statements such as SET or BEGIN, which give no columns.
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) ThrowDatabaseError(c, result.r, "SQL");
  Rows rows;
  const int columns = PQnfields(result.r);
  for (int i = 0; i < columns; ++i) rows.columns.emplace_back(PQfname(result.r, i));
  for (int r = 0; r < PQntuples(result.r); ++r) {
    auto& row = rows.rows.emplace_back();
    for (int i = 0; i < columns; ++i) {
      Cell cell;
      if (!PQgetisnull(result.r, r, i)) {
        cell.text = std::string(PQgetvalue(result.r, r, i), static_cast<std::size_t>(PQgetlength(result.r, r, i)));
      }
      cell.number = IsNumericType(PQftype(result.r, i));
      row.push_back(std::move(cell));
    }
  }
  return rows;
}

std::vector<const char*> Values(const Params& params) {
  std::vector<const char*> values;
  // An absent parameter becomes a null pointer, which libpq sends as SQL NULL; the pointers borrow
  // the strings in params, which must outlive the call.
  for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
  return values;
}

}  // namespace

const std::string& PostgresDatabase::PreparedName(std::string_view sql) {
  if (const auto it = prepared_.find(sql); it != prepared_.end()) return it->second;
  // Names count up from the cache size: the first SQL text is prepared as runvane_1 and the second
  // as runvane_2. A failed prepare throws before anything is cached, so the next try reuses the
  // number.
  const std::string name = "runvane_" + std::to_string(prepared_.size() + 1);
  const Result result(PQprepare(connection_, name.c_str(), std::string(sql).c_str(), 0, nullptr));
  if (PQresultStatus(result.r) != PGRES_COMMAND_OK) ThrowDatabaseError(connection_, result.r, "SQL");
  return prepared_.emplace(std::string(sql), name).first->second;
}

Rows PostgresDatabase::Query(std::string_view sql, const Params& params) {
  const std::string& name = PreparedName(sql);
  const auto values = Values(params);
  const Result result(
      PQexecPrepared(connection_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
  return ReadRows(connection_, result);
}

void PostgresDatabase::ExecuteScript(std::string_view sql) {
  const Result result(PQexec(connection_, std::string(sql).c_str()));
  ReadRows(connection_, result);
}

std::vector<std::string> PostgresDatabase::Plan(std::string_view sql, const Params& params) {
  const auto values = Values(params);
  const std::string explain = "EXPLAIN " + std::string(sql);
  // EXPLAIN wraps the raw text, so this path sends the parameters through PQexecParams without
  // preparing and leaves their types for the server to infer.
  const Result result(PQexecParams(connection_, explain.c_str(), static_cast<int>(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0));
  std::vector<std::string> lines;
  for (const auto& row : ReadRows(connection_, result).rows) lines.push_back(row[0].text.value_or(""));
  return lines;
}

void PostgresDatabase::Begin(bool readOnly) { ExecuteScript(readOnly ? "BEGIN READ ONLY" : "BEGIN"); }
void PostgresDatabase::Commit() { ExecuteScript("COMMIT"); }
void PostgresDatabase::Rollback() { ExecuteScript("ROLLBACK"); }

}  // namespace runvane::fleet
