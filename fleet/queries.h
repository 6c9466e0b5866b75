// The questions runvane-fleet answers, each as rows with named columns,
// over the latest snapshot of each machine or over all snapshots.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fleet/coverage.h"
#include "fleet/database.h"
#include "scan/requirements.h"

namespace runvane::fleet {

// Runs named queries; with `plans` set, first prints how the database
// would run each one there.
class Questions {
 public:
  explicit Questions(Database& db, std::ostream* plans = nullptr) : db_(db), plans_(plans) {}

  // machine, requirement, found: each machine whose latest snapshot does not
  // meet a requirement (the --require rule), with what it has instead.
  Rows Missing(const std::vector<Requirement>& requirements);
  // version, machines: how many machines have each version of a name in
  // their latest snapshot, oldest version first, "no version" (NULL) last.
  Rows Versions(const std::string& name);
  // machine, from, to, list, change, line: per machine, the lines added and
  // removed between successive snapshots (the --diff rule), those whose
  // later snapshot is taken at or after `since` ("2026-11-13" or a full
  // time), of one machine or of all.
  Rows Changes(const std::optional<std::string>& since, const std::optional<std::string>& machine);
  // machine, last_taken, snapshots, and the latest snapshot's line count per list.
  Rows Machines();
  // Every snapshot judged against a requirement (the --require rule), for
  // the counts of coverage.h.
  std::vector<Verdict> Verdicts(const Requirement& requirement);
  // A read-only query against the documented views.
  Rows ReadOnly(const std::string& sql);

 private:
  Rows Run(const char* name, const Params& params = {});

  Database& db_;
  std::ostream* plans_;
  std::vector<std::string> planned_;  // each query's plan is printed once
};

// Sorts rows by the text of a column, byte order, the same in every database.
void SortRows(Rows& rows, std::size_t column);

}  // namespace runvane::fleet
