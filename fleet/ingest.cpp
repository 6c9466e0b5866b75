#include "fleet/ingest.h"

#include <openssl/evp.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "fleet/sql_texts.h"
#include "reports/report_writers.h"
#include "scan/requirements.h"

namespace runvane::fleet {
namespace {

// The list titles, stored once per run; ingest needs them before any line.
void StoreListTitles(Database& db) {
  Transaction t(db);
  for (const CategoryInfo& c : Categories()) {
    db.Query(NamedQuery(db.Kind(), "insert_list"),
             {std::to_string(static_cast<std::size_t>(c.category)), reports::ReportListTitle(c.category)});
  }
  t.Commit();
}

// The lines as the JSON array insert_set_lines expects.
std::string LinesJson(const LineLists& lists) {
  auto rows = nlohmann::json::array();
  for (std::size_t list = 0; list < lists.size(); ++list) {
    for (std::size_t i = 0; i < lists[list].size(); ++i) {
      const std::string& line = lists[list][i];
      const LineVersion split = SplitLineVersion(line);
      rows.push_back({list, i, line, split.name,
                      split.version ? nlohmann::json(*split.version) : nlohmann::json(nullptr), NameKey(split.name),
                      NameKey(line)});
    }
  }
  return rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The id of the set of these lines, stored now when it is new.
std::string LineSetId(Database& db, const LineLists& lists) {
  const Dialect d = db.Kind();
  const std::string digest = LineSetDigest(lists);
  const Rows made = db.Query(NamedQuery(d, "insert_line_set"), {digest});
  if (made.rows.empty()) return *db.Query(NamedQuery(d, "line_set_id"), {digest}).rows.at(0).at(0).text;
  const std::string id = *made.rows[0][0].text;
  db.Query(NamedQuery(d, "insert_set_lines"), {id, LinesJson(lists)});
  return id;
}

// A transaction of several reports, each within a savepoint of its own.
class Batch {
 public:
  explicit Batch(Database& db) : db_(db) {}
  void Open() {
    if (!open_) open_.emplace(db_);
  }
  void Commit() {
    if (open_) open_->Commit();
    open_.reset();
    size_ = 0;
  }
  void Abandon() { open_.reset(); }
  int& Size() { return size_; }

 private:
  Database& db_;
  std::optional<Transaction> open_;
  int size_ = 0;
};

enum class Stored { Added, Present, Refused };

void Refused(IngestReporter& reporter, const ReadSnapshot& read, const std::string& why) {
  reporter.Skipped(ShownPath(read.snapshot.source) + ": the database refused it (" + why + "), skipped");
}

// PostgreSQL: the report in one call of the server's own function, which
// rolls a failed report back within itself.
Stored StoreOneOnServer(Database& db, Batch& batch, const ReadSnapshot& read, const IngestOptions& options,
                        IngestReporter& reporter) {
  const Snapshot& s = read.snapshot;
  const std::string digest = LineSetDigest(s.lists), lines = LinesJson(s.lists);
  for (int attempt = 1;; ++attempt) {
    batch.Open();
    const std::string stored =
        *db.Query(NamedQuery(db.Kind(), "store_snapshot"), {s.machine, s.taken, s.source, digest, lines})
             .rows.at(0)
             .at(0)
             .text;
    if (stored == "added") return Stored::Added;
    if (stored == "present") return Stored::Present;
    if (stored == "retry" && attempt < options.attempts) {
      batch.Commit();
      std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
      continue;
    }
    Refused(reporter, read,
            stored == "retry" ? "a deadlock with another ingest, " + std::to_string(attempt) + " times"
                              : stored.substr(stored.find(' ') + 1));
    return Stored::Refused;
  }
}

// One report within the batch, in a savepoint of its own, tried again after
// a deadlock or a lock held too long (the reports stored before it are
// committed first, so that the other process can go on).
Stored StoreOne(Database& db, Batch& batch, const ReadSnapshot& read, const IngestOptions& options,
                IngestReporter& reporter) {
  if (db.Kind() == Dialect::Postgresql) return StoreOneOnServer(db, batch, read, options, reporter);
  for (int attempt = 1;; ++attempt) {
    try {
      batch.Open();
      db.ExecuteScript("SAVEPOINT report");
    } catch (const DatabaseError& e) {
      batch.Abandon();
      if (!e.retryable || attempt >= options.attempts) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
      continue;
    }
    try {
      const bool added = StoreSnapshot(db, read.snapshot);
      // A report already stored leaves nothing behind, not even a new set.
      db.ExecuteScript(added ? "RELEASE SAVEPOINT report" : "ROLLBACK TO SAVEPOINT report; RELEASE SAVEPOINT report");
      return added ? Stored::Added : Stored::Present;
    } catch (const DatabaseError& e) {
      db.ExecuteScript("ROLLBACK TO SAVEPOINT report; RELEASE SAVEPOINT report");
      if (e.retryable && attempt < options.attempts) {
        batch.Commit();
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
        continue;
      }
      Refused(reporter, read, e.what());
      return Stored::Refused;
    }
  }
}

}  // namespace

std::string LineSetDigest(const LineLists& lists) {
  // Lines hold no control characters (report_check.cpp): these two bytes
  // cannot stand inside one, so different lists never join to equal text.
  std::string text;
  for (std::size_t list = 0; list < lists.size(); ++list) {
    for (const auto& line : lists[list]) text += std::to_string(list) + '\x1f' + line + '\x1e';
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw DatabaseError("SHA-256 is not available");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xF];
  }
  return hex;
}

bool StoreSnapshot(Database& db, const Snapshot& s) {
  const Dialect d = db.Kind();
  db.Query(NamedQuery(d, "insert_computer"), {s.machine});
  const std::string computer = *db.Query(NamedQuery(d, "computer_id"), {s.machine}).rows.at(0).at(0).text;
  if (!db.Query(NamedQuery(d, "scan_exists"), {computer, s.taken}).rows.empty()) return false;
  const std::string set = LineSetId(db, s.lists);
  const Rows scan = db.Query(NamedQuery(d, "insert_scan"), {computer, s.taken, s.source, set});
  if (scan.rows.empty()) return false;
  db.Query(NamedQuery(d, "update_latest"), {computer, *scan.rows[0][0].text, s.taken});
  return true;
}

IngestCounts Ingest(Database& db, const std::vector<std::string>& names, IngestReporter& reporter,
                    const IngestOptions& options) {
  IngestCounts counts;
  std::vector<std::string> problems;
  const auto files = ReportFiles(names, problems);
  for (const auto& p : problems) {
    reporter.Skipped(p);
    ++counts.skipped;
  }
  const std::time_t now = std::time(nullptr);
  const int total = static_cast<int>(files.size());
  Batch batch(db);
  bool listsStored = false;
  for (int done = 0; done < total; ++done) {
    const ReadSnapshot read = ReadSnapshotFile(files[static_cast<std::size_t>(done)], now, options.limits);
    if (!read.ok) {
      reporter.Skipped(read.error + ", skipped");
      ++counts.skipped;
    } else {
      if (!listsStored) {
        StoreListTitles(db);
        listsStored = true;
      }
      switch (StoreOne(db, batch, read, options, reporter)) {
        case Stored::Added:
          ++counts.added;
          break;
        case Stored::Present:
          ++counts.present;
          break;
        case Stored::Refused:
          ++counts.skipped;
          break;
      }
      if (++batch.Size() >= options.batch) batch.Commit();
    }
    reporter.Progress(done + 1, total);
  }
  batch.Commit();
  // Statistics for the planner: worth having, never worth failing a
  // finished ingest for (SQLite's ANALYZE may find another writer busy).
  if (counts.added) {
    try {
      db.Query(NamedQuery(db.Kind(), "after_ingest"));
    } catch (const DatabaseError&) {
    }
  }
  return counts;
}

}  // namespace runvane::fleet
