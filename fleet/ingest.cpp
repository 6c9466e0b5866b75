#include "fleet/ingest.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "fleet/sql_texts.h"
#include "reports/report_writers.h"
#include "scan/requirements.h"

namespace runvane::fleet {
namespace {

// The list titles, stored once per run; ingest needs them before any line.
void StoreListTitles(Database& db) {
  for (const CategoryInfo& c : Categories()) {
    db.Query(NamedQuery(db.Kind(), "insert_list"),
             {std::to_string(static_cast<std::size_t>(c.category)), reports::ReportListTitle(c.category)});
  }
}

// The lines as the JSON array insert_lines expects.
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
  // Invalid UTF-8 in a line is replaced rather than refused: the reader kept it.
  return rows.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool StoreSnapshot(Database& db, const Snapshot& s) {
  const Dialect d = db.Kind();
  db.Query(NamedQuery(d, "insert_computer"), {s.machine});
  const std::string computer = *db.Query(NamedQuery(d, "computer_id"), {s.machine}).rows.at(0).at(0).text;
  const Rows scan = db.Query(NamedQuery(d, "insert_scan"), {computer, s.taken, s.source});
  if (scan.rows.empty()) return false;
  const std::string id = *scan.rows[0][0].text;
  db.Query(NamedQuery(d, "insert_lines"), {id, LinesJson(s.lists)});
  db.Query(NamedQuery(d, "update_latest"), {computer, id, s.taken});
  return true;
}

IngestCounts Ingest(Database& db, const std::vector<std::string>& names, std::ostream& errors, int batch) {
  IngestCounts counts;
  std::vector<std::string> missing;
  const auto files = ReportFiles(names, missing);
  for (const auto& m : missing) {
    errors << "runvane-fleet: " << m << "\n";
    ++counts.skipped;
  }
  std::optional<Transaction> open;
  int inBatch = 0;
  for (const auto& file : files) {
    const ReadSnapshot read = ReadSnapshotFile(file);
    if (!read.ok) {
      errors << "runvane-fleet: " << read.error << ", skipped\n";
      ++counts.skipped;
      continue;
    }
    if (!open) {
      open.emplace(db);
      StoreListTitles(db);
    }
    ++(StoreSnapshot(db, read.snapshot) ? counts.added : counts.present);
    if (++inBatch == batch) {
      open->Commit();
      open.reset();
      inBatch = 0;
    }
  }
  if (open) open->Commit();
  if (counts.added) db.Query(NamedQuery(db.Kind(), "after_ingest"));
  return counts;
}

}  // namespace runvane::fleet
