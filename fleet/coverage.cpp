/*
 * Counts how much of the fleet meets a requirement from snapshot verdicts whose times are
 * fixed-width UTC text, so comparing the text compares the times and std::chrono is used only for
 * day arithmetic. A Sweep sorts pointers to the verdicts by time once and advances through them as
 * it is asked for counts at later moments, keeping each machine's latest snapshot. CoverageAt uses
 * one sweep for one moment; HistoryOf reuses one sweep across ascending days. The Rows builders
 * flatten the results into table rows whose count cells are marked numeric.
 */
#include "fleet/coverage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>

#include "fleet/report_check.h"
#include "fleet/report_file.h"

namespace runvane::fleet {
namespace {

// Times are "YYYY-MM-DDTHH:MM:SSZ" throughout, so their text order is their time order.
constexpr std::size_t kDayLength = 10;

std::chrono::year_month_day Date(const std::string& time) {
  using namespace std::chrono;
  return {year{std::stoi(time.substr(0, 4))}, month{static_cast<unsigned>(std::stoi(time.substr(5, 2)))},
          day{static_cast<unsigned>(std::stoi(time.substr(8, 2)))}};
}

std::chrono::sys_days Day(const std::string& time) { return std::chrono::sys_days{Date(time)}; }

std::chrono::sys_seconds Moment(const std::string& time) {
  // Hour, minute and second are read at offsets 11, 14 and 17, so the text must be a full time,
  // not a bare date.
  return Day(time) + std::chrono::hours{std::stoi(time.substr(11, 2))} +
         std::chrono::minutes{std::stoi(time.substr(14, 2))} + std::chrono::seconds{std::stoi(time.substr(17, 2))};
}

std::vector<const Verdict*> ByTime(const std::vector<Verdict>& verdicts) {
  std::vector<const Verdict*> sorted;
  for (const Verdict& v : verdicts) sorted.push_back(&v);
  // Stable, so snapshots with the same time keep their input order, and the later one in the input
  // becomes the machine's latest in CountAt.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Verdict* a, const Verdict* b) { return a->taken < b->taken; });
  return sorted;
}

// Walks the snapshots in time order once, counting at each of the ascending
// moments.
class Sweep {
 public:
  // The sweep keeps pointers into verdicts, so that vector must outlive it.
  Sweep(const std::vector<Verdict>& verdicts, int staleDays) : sorted_(ByTime(verdicts)), staleDays_(staleDays) {}

  // Moments must not decrease between calls: next_ only moves forward, so snapshots already taken
  // in stay in latest_ even for an earlier moment.
  Coverage CountAt(const std::string& moment) {
    for (; next_ < sorted_.size() && sorted_[next_]->taken <= moment; ++next_) {
      latest_[sorted_[next_]->machine] = sorted_[next_];
    }
    // With moment "2026-12-10T23:59:59Z" and staleDays 30 this is "2026-11-10T23:59:59Z"; a
    // snapshot at "2026-11-10T08:00:00Z" is older, so it counts as stale.
    const std::string freshFrom = ShiftDays(moment, -staleDays_);
    Coverage c;
    for (const auto& [machine, verdict] : latest_) {
      ++c.machines;
      if (verdict->taken < freshFrom) {
        ++c.stale;
      } else if (verdict->met) {
        ++c.met;
      } else {
        ++c.missing;
      }
    }
    return c;
  }

 private:
  std::vector<const Verdict*> sorted_;
  int staleDays_;
  std::size_t next_ = 0;
  std::map<std::string, const Verdict*> latest_;  // by machine: its latest snapshot so far
};

Cell Number(int n) { return {std::to_string(n), true}; }

void AppendCounts(std::vector<Cell>& row, const Coverage& c) {
  row.push_back(Number(c.machines));
  row.push_back(Number(c.met));
  row.push_back(Number(c.missing));
  row.push_back(Number(c.stale));
}

}  // namespace

bool IsDateOrUtcTime(const std::string& text) {
  std::time_t seconds = 0;
  // A bare date is first extended to its last second, so one parser checks both forms.
  return ParseUtcTime(EndOfDay(text), seconds);
}

std::string EndOfDay(const std::string& dateOrTime) {
  return dateOrTime.size() == kDayLength ? dateOrTime + "T23:59:59Z" : dateOrTime;
}

std::string ShiftDays(const std::string& time, int days) {
  using namespace std::chrono;
  // Day arithmetic crosses month and year ends: ("2026-03-01T08:00:00Z", -1) gives 2026-02-28.
  const year_month_day shifted{Day(time) + std::chrono::days{days}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(shifted.year()),
                static_cast<unsigned>(shifted.month()), static_cast<unsigned>(shifted.day()));
  return text + time.substr(kDayLength);
}

int WholeDaysBetween(const std::string& from, const std::string& to) {
  // floor keeps whole days only: 2026-12-10T08:00 to 2026-12-11T07:59 is 0.
  return static_cast<int>(std::chrono::floor<std::chrono::days>(Moment(to) - Moment(from)).count());
}

Coverage CoverageAt(const std::vector<Verdict>& verdicts, const std::string& moment, int staleDays) {
  return Sweep(verdicts, staleDays).CountAt(moment);
}

std::vector<HistoryPoint> HistoryOf(const std::vector<Verdict>& verdicts, const std::optional<std::string>& since,
                                    const std::string& until, int staleDays) {
  // With no since, the lower bound is the empty text, which sorts below every day, so days from
  // the first snapshot on are taken.
  const std::string first = since ? since->substr(0, kDayLength) : std::string();
  const std::string last = until.substr(0, kDayLength);
  // A set keeps each day once and in ascending order, which is the order Sweep needs.
  std::set<std::string> days;
  for (const Verdict& v : verdicts) {
    const std::string day = v.taken.substr(0, kDayLength);
    if (day >= first && day <= last) days.insert(day);
  }
  Sweep sweep(verdicts, staleDays);
  std::vector<HistoryPoint> points;
  // A day is counted at until instead of its last second when until comes first, so no snapshot
  // after until is counted.
  for (const std::string& day : days) points.push_back({day, sweep.CountAt(std::min(EndOfDay(day), until))});
  return points;
}

Rows CoverageRows(const std::vector<RequirementCoverage>& all) {
  Rows rows;
  rows.columns = {"requirement", "machines", "met", "missing", "stale"};
  for (const RequirementCoverage& r : all) {
    rows.rows.push_back({{r.requirement, false}});
    AppendCounts(rows.rows.back(), r.counts);
  }
  return rows;
}

Rows HistoryRows(const std::vector<RequirementHistory>& all) {
  Rows rows;
  rows.columns = {"day", "requirement", "machines", "met", "missing", "stale"};
  for (const RequirementHistory& r : all) {
    for (const HistoryPoint& p : r.points) {
      rows.rows.push_back({{p.day, false}, {r.requirement, false}});
      AppendCounts(rows.rows.back(), p.counts);
    }
  }
  return rows;
}

}  // namespace runvane::fleet
