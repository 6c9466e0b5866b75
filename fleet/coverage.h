// How much of the fleet meets a requirement at a moment: each machine
// counted once, by its latest snapshot taken at or before that moment, as
// met, missing, or stale when that snapshot is older than the freshness
// limit (a machine that stopped reporting does not pass for one that is
// fine). The history is the same count at the end of each day on which a
// snapshot was taken.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fleet/database.h"

namespace runvane::fleet {

// One snapshot judged against one requirement.
struct Verdict {
  std::string machine;
  std::string taken;  // "2026-12-10T08:00:00Z"
  bool met = false;
};

struct Coverage {
  int machines = 0;  // met + missing + stale
  int met = 0;
  int missing = 0;
  int stale = 0;
};

struct HistoryPoint {
  std::string day;  // "2026-12-10"
  Coverage counts;
};

struct RequirementCoverage {
  std::string requirement;  // as written: ".NET Framework>=4.8"
  Coverage counts;
};

struct RequirementHistory {
  std::string requirement;
  std::vector<HistoryPoint> points;
};

// The counts as of `moment` (a full UTC time); stale: the latest snapshot
// taken before moment minus `staleDays` days.
Coverage CoverageAt(const std::vector<Verdict>& verdicts, const std::string& moment, int staleDays);

// One point per day with a snapshot, from the day of `since` on (a date or
// a time; empty: all) up to the day of `until`, each counted at that day's
// last second.
std::vector<HistoryPoint> HistoryOf(const std::vector<Verdict>& verdicts, const std::optional<std::string>& since,
                                    const std::string& until, int staleDays);

// True for a real date ("2026-12-10") or UTC time ("2026-12-10T08:00:00Z");
// "2026-02-30" is neither.
bool IsDateOrUtcTime(const std::string& text);

// "2026-12-10" -> "2026-12-10T23:59:59Z"; a full time stays as it is.
std::string EndOfDay(const std::string& dateOrTime);

// A full UTC time moved by whole days: ("2026-12-10T08:00:00Z", -30) -> "2026-11-10T08:00:00Z".
std::string ShiftDays(const std::string& time, int days);

// Whole days from one full UTC time to a later one.
int WholeDaysBetween(const std::string& from, const std::string& to);

// The rows `coverage` and `history` print: requirement, machines, met,
// missing, stale; day, requirement, machines, met, missing, stale.
Rows CoverageRows(const std::vector<RequirementCoverage>& all);
Rows HistoryRows(const std::vector<RequirementHistory>& all);

}  // namespace runvane::fleet
