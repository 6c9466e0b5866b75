// The page's charts keep every text from the database or the command line
// as text, and the day arithmetic behind freshness and history.
#include "fleet/fleet_charts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include "fleet/coverage.h"
#include "reports/escape.h"

namespace {

using namespace runvane::fleet;

// A machine's name, a requirement or a version as someone hostile would write it.
const std::string kHostile = "PC-<b>&\"'</svg><script>x</script>";

struct ChartCase {
  const char* name;
  std::string svg;
};

TEST(FleetCharts, HostileTextStaysText) {
  const RequirementHistory history{kHostile, {{"2026-12-01", {3, 1, 1, 1}}, {"2026-12-10", {4, 2, 1, 1}}}};
  const ChartCase cases[] = {
      {"a coverage bar", CoverageBar({kHostile, {4, 2, 1, 1}}, 30)},
      {"a history chart", HistoryChart(history, 4, 30)},
      {"a bar chart's title and labels", BarChart("stale", kHostile, {{kHostile, 73, true}, {"WS-1", 35}}, "day", "x")},
  };
  // The elements the charts draw with, and no other.
  const std::set<std::string> drawn = {"svg", "title", "text", "rect", "g", "line", "polyline", "circle"};
  const std::regex tag("</?([A-Za-z]+)");
  for (const ChartCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.svg.find(kHostile), std::string::npos);
    EXPECT_NE(c.svg.find(runvane::reports::HtmlEscape(kHostile)), std::string::npos);
    for (auto it = std::sregex_iterator(c.svg.begin(), c.svg.end(), tag); it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(drawn.count((*it)[1].str())) << (*it)[0].str();
    }
  }
}

TEST(FleetCharts, NumbersStandInDataAttributes) {
  const std::string bar = CoverageBar({"Visual C++ 2015-2022 (x64)", {12, 7, 3, 2}}, 30);
  for (const char* attribute : {"data-machines='12'", "data-met='7'", "data-missing='3'", "data-stale='2'"}) {
    EXPECT_NE(bar.find(attribute), std::string::npos) << attribute;
  }
  const std::string bars = BarChart("versions", "v", {{"8.0.1", 15}, {"8.0.6", 1, true}}, "machine", "newest");
  EXPECT_NE(bars.find("data-label='8.0.6' data-value='1' data-marked='1'"), std::string::npos) << bars;
  EXPECT_NE(bars.find("1 machine, newest"), std::string::npos);
  EXPECT_NE(bars.find("15 machines"), std::string::npos);
}

struct DayCase {
  const char* name;
  std::string from;
  int days;
  std::string to;
};

TEST(FleetDays, ShiftAndCount) {
  const DayCase cases[] = {
      {"within a month", "2026-12-10T08:00:00Z", -5, "2026-12-05T08:00:00Z"},
      {"over a year's end", "2026-01-10T23:59:59Z", -30, "2025-12-11T23:59:59Z"},
      {"over a leap day", "2028-03-01T00:00:00Z", -1, "2028-02-29T00:00:00Z"},
      {"forward", "2026-12-31T12:00:00Z", 1, "2027-01-01T12:00:00Z"},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShiftDays(c.from, c.days), c.to);
    EXPECT_EQ(WholeDaysBetween(std::min(c.from, c.to), std::max(c.from, c.to)), std::abs(c.days));
  }
  // Whole days only: a second short of 73 days is 72.
  EXPECT_EQ(WholeDaysBetween("2026-10-01T08:00:00Z", "2026-12-13T07:59:59Z"), 72);
}

TEST(FleetDays, DatesAndTimesTheOptionsTake) {
  for (const char* good : {"2026-12-13", "2028-02-29", "2026-12-13T09:30:00Z", "2026-12-13T23:59:59Z"}) {
    EXPECT_TRUE(IsDateOrUtcTime(good)) << good;
  }
  for (const char* bad : {"2026-02-30", "2026-13-01", "2026-12-13T24:00:00Z", "2026-12-13T09:30", "12/13/2026", ""}) {
    EXPECT_FALSE(IsDateOrUtcTime(bad)) << bad;
  }
  EXPECT_EQ(EndOfDay("2026-12-13"), "2026-12-13T23:59:59Z");
  EXPECT_EQ(EndOfDay("2026-12-13T09:30:00Z"), "2026-12-13T09:30:00Z");
}

}  // namespace
