/*
 * Answers the fleet questions by running named SQL texts of the connected dialect through Run and
 * doing the rest in C++. Requirements are judged by CheckRequirement over lines rebuilt into
 * ScanLists. Changes come from DiffScans over successive snapshots of each machine. Order is set
 * afterwards by stable sorts, so both databases give the same rows. Each question opens its own
 * Transaction and commits it once its reads are done.
 */
#include "fleet/queries.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "common/collation.h"
#include "common/text.h"
#include "fleet/select_check.h"
#include "fleet/sql_texts.h"
#include "reports/report_writers.h"
#include "scan/categories.h"
#include "scan/scan_diff.h"

namespace runvane::fleet {
namespace {

Cell Text(std::string text) { return {std::move(text), false}; }

std::size_t ToIndex(const Cell& c) { return static_cast<std::size_t>(std::stoul(c.text.value_or("0"))); }

// A LIKE pattern that matches at least the texts whose compared form is
// `key`, its words joined by `between`. A letter beyond ASCII stands as "_"
// (any one character): LIKE folds the case of ASCII letters only.
std::string LikePattern(std::string_view key, std::string_view between) {
  std::string pattern;
  for (std::size_t i = 0; i < key.size();) {
    const char c = key[i];
    // A byte of 0x80 or above starts a multi-byte UTF-8 sequence; NextCodePoint moves i past all
    // of it, so "é" adds one "_" and not two.
    if (static_cast<unsigned char>(c) >= 0x80) {
      NextCodePoint(key, i);
      pattern += '_';
      continue;
    }
    ++i;
    if (c == ' ') {
      pattern += between;
      continue;
    }
    // LIKE's own wildcards and the backslash are each preceded by a backslash, so "50%_off"
    // becomes "50\%\_off".
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// A list's index from its title in the lines view.
std::optional<std::size_t> ListIndex(const std::string& title) {
  for (const CategoryInfo& c : Categories()) {
    if (title == reports::ReportListTitle(c.category)) return static_cast<std::size_t>(c.category);
  }
  return std::nullopt;
}

}  // namespace

void SortRows(Rows& rows, std::size_t column) {
  // std::optional ranks a NULL cell below any text, so NULLs come first, and ties keep the order
  // the database gave.
  std::stable_sort(rows.rows.begin(), rows.rows.end(),
                   [column](const auto& a, const auto& b) { return a[column].text < b[column].text; });
}

Rows Questions::Run(const char* name, const Params& params) {
  const std::string_view sql = NamedQuery(db_.Kind(), name);
  // The plan is printed before the query itself runs, inside the caller's transaction.
  if (plans_ && std::find(planned_.begin(), planned_.end(), name) == planned_.end()) {
    planned_.emplace_back(name);
    *plans_ << "plan of " << name << ":\n";
    for (const auto& line : db_.Plan(sql, params)) *plans_ << "  " << line << "\n";
  }
  return db_.Query(sql, params);
}

Rows Questions::Missing(const std::vector<Requirement>& requirements) {
  Transaction t(db_, true);
  Rows machines = Run("latest_machines");
  SortRows(machines, 0);
  Rows out;
  out.columns = {"machine", "requirement", "found"};
  for (const Requirement& r : requirements) {
    // Each machine's lines of that name, in their lists, as a scan would hold them.
    std::map<std::string, ScanLists> linesOf;
    for (const auto& row : Run("latest_lines_named", {NameKey(r.name)}).rows) {
      auto it = linesOf.try_emplace(*row[0].text, ScanLists(CompareLikeWindows)).first;
      it->second.At(ToIndex(row[1])).Add(*row[3].text);
    }
    // A machine with no line of that name is judged against empty lists, so the requirement can
    // still pass or fail for it.
    const ScanLists none(CompareLikeWindows);
    for (const auto& m : machines.rows) {
      const auto it = linesOf.find(*m[0].text);
      const RequirementResult result = CheckRequirement(r, it == linesOf.end() ? none : it->second);
      if (!result.met) out.rows.push_back({m[0], Text(r.text), Text(result.found)});
    }
  }
  // The sort is stable, so a machine's missing requirements keep the order given: with A and B
  // both unmet on m1, the rows stay (m1, A), (m1, B).
  SortRows(out, 0);
  t.Commit();
  return out;
}

Rows Questions::Versions(const std::string& name) {
  Transaction t(db_, true);
  Rows rows = Run("versions", {NameKey(name)});
  t.Commit();
  std::stable_sort(rows.rows.begin(), rows.rows.end(), [](const auto& a, const auto& b) {
    // A NULL version sorts after every text and two NULLs tie: given a NULL and "1.2", only the
    // "1.2" row is placed first.
    if (!a[0].text || !b[0].text) return a[0].text.has_value() && !b[0].text.has_value();
    return CompareVersions(*a[0].text, *b[0].text) < 0;
  });
  return rows;
}

Rows Questions::Changes(const std::optional<std::string>& since, const std::optional<std::string>& machine) {
  Transaction t(db_, true);
  Rows scans = Run("machine_scans", {machine});
  // By machine, then time: successive snapshots stand next to each other.
  std::stable_sort(scans.rows.begin(), scans.rows.end(), [](const auto& a, const auto& b) {
    // Times in the fixed "YYYY-MM-DDTHH:MM:SSZ" form sort by date as bytes, so comparing a tuple
    // of texts is enough.
    return std::tie(a[1].text, a[2].text) < std::tie(b[1].text, b[2].text);
  });
  Rows out;
  out.columns = {"machine", "from", "to", "list", "change", "line"};
  const auto linesOf = [this](const Cell& scan) {
    LineLists lists;
    for (const auto& row : Run("scan_lines", {scan.text}).rows) lists.at(ToIndex(row[0])).push_back(*row[1].text);
    return lists;
  };
  std::optional<LineLists> previous;
  for (std::size_t i = 0; i < scans.rows.size(); ++i) {
    const auto& row = scans.rows[i];
    const bool sameMachine = i > 0 && scans.rows[i - 1][1].text == row[1].text;
    // Compared as bytes, "2026-11-13" comes before every time of that day, such as
    // "2026-11-13T00:00:00Z", and after "2026-11-12T23:59:59Z", so a bare date keeps the whole
    // day.
    const bool wanted = sameMachine && (!since || *row[2].text >= *since);
    // A snapshot's lines are read only when a pair that is shown needs them.
    const bool nextWanted = i + 1 < scans.rows.size() && scans.rows[i + 1][1].text == row[1].text &&
                            (!since || *scans.rows[i + 1][2].text >= *since);
    // Trace: machine m has t1, t2 and t3, and since falls between t2 and t3. t1 is skipped, t2 is
    // read only as the base for t3, and only the pair t2 to t3 is shown. Resetting previous keeps
    // a skipped snapshot from pairing with a later one.
    if (!wanted && !nextWanted) {
      previous.reset();
      continue;
    }
    LineLists current = linesOf(row[0]);
    if (wanted && previous) {
      for (const ListDiff& diff : DiffScans(*previous, current)) {
        for (const LineChange& change : diff.changes) {
          out.rows.push_back({row[1], scans.rows[i - 1][2], row[2], Text(reports::ReportListTitle(diff.category)),
                              Text(change.added ? "added" : "removed"), Text(change.line)});
        }
      }
    }
    previous = std::move(current);
  }
  t.Commit();
  return out;
}

Rows Questions::Machines() {
  Transaction t(db_, true);
  Rows rows = Run("machines");
  t.Commit();
  SortRows(rows, 0);
  return rows;
}

std::vector<Verdict> Questions::Verdicts(const Requirement& requirement) {
  Transaction t(db_, true);
  Rows snapshots = Run("snapshot_times");
  const std::string key = NameKey(requirement.name);
  // These are two loose patterns over the name key: one joins the words by spaces, the other
  // allows any text between and around them. "foo bar" gives "foo bar" and "%foo%bar%", and
  // CheckRequirement then decides on the lines found.
  Rows lines = Run("lines_named", {LikePattern(key, " "), "%" + LikePattern(key, "%") + "%"});
  t.Commit();
  // Each snapshot's lines of that name as (list, line) pairs, moved out of the rows.
  using LineSet = std::vector<std::pair<std::size_t, std::string>>;
  std::unordered_map<std::string, LineSet> linesOf;  // by snapshot
  for (auto& row : lines.rows) {
    if (const auto list = ListIndex(*row[1].text)) linesOf[*row[0].text].emplace_back(*list, std::move(*row[2].text));
  }
  // A machine mostly holds the same lines from one week to the next: each set is judged once.
  std::map<LineSet, bool> metBy;
  const auto judge = [&](LineSet& set) {
    // Sorting first makes sets with the same lines, in any row order, share one key; the empty set
    // is also judged only once.
    std::sort(set.begin(), set.end());
    const auto [it, added] = metBy.try_emplace(set, false);
    if (added) {
      ScanLists lists(CompareLikeWindows);
      for (const auto& [list, line] : set) lists.At(list).Add(line);
      it->second = CheckRequirement(requirement, lists).met;
    }
    return it->second;
  };
  LineSet none;
  std::vector<Verdict> verdicts;
  verdicts.reserve(snapshots.rows.size());
  for (auto& row : snapshots.rows) {
    const auto it = linesOf.find(*row[0].text);
    const bool met = judge(it == linesOf.end() ? none : it->second);
    verdicts.push_back({std::move(*row[1].text), std::move(*row[2].text), met});
  }
  return verdicts;
}

Rows Questions::ReadOnly(const std::string& sql) {
  if (const std::string why = SelectFault(sql); !why.empty()) throw DatabaseError("sql takes " + why);
  if (db_.Kind() == Dialect::Postgresql) {
    std::vector<std::string> reasons;
    for (const auto& row : db_.Query(NamedQuery(db_.Kind(), "reader_faults")).rows) reasons.push_back(*row[0].text);
    // At most three reasons are shown: five become the first three followed by "and 2 more".
    if (reasons.size() > 3) {
      const std::size_t more = reasons.size() - 3;
      reasons.resize(3);
      reasons.push_back("and " + std::to_string(more) + " more");
    }
    if (!reasons.empty()) {
      throw DatabaseError("sql runs only as a role that may do nothing but read, and this one may not (" +
                          Join(reasons, "; ") + "): connect as a role made by runvane-fleet grant-reader ROLE");
    }
  }
  Transaction t(db_, true);
  Rows rows = db_.Query(sql);
  t.Commit();
  return rows;
}

}  // namespace runvane::fleet
