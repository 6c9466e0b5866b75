// runvane-fleet report: one static HTML page with the answers for the
// runtimes that matter most, in the look of the HTML report: at the top how
// much of the fleet meets each requirement and how that went over time, as
// charts drawn into the page (fleet_charts.h) with their numbers as tables.
// The tables sort by a click on a column heading (a script in the page
// itself; nothing is loaded from elsewhere).
#pragma once

#include <string>
#include <vector>

#include "fleet/coverage.h"
#include "fleet/database.h"

namespace runvane::fleet {

// What a section draws beside its table.
enum class Figure {
  None,
  Versions,  // rows of version, machines: a bar per version, the newest marked
  Silence,   // rows of machine, last_taken, days: a bar per machine, its days without a snapshot
};

struct PageSection {
  std::string heading;  // "Missing: .NET Framework>=4.8"
  std::string summary;  // one line above the table
  Rows rows;
  std::string empty;  // the paragraph shown instead of an empty table
  Figure figure = Figure::None;
};

struct FleetPage {
  std::string generatedUtc;
  std::string asOf;  // the moment the counts are taken at
  int staleDays = 30;
  int machineCount = 0;
  // At the top: a bar per requirement; then its history as line charts.
  std::vector<RequirementCoverage> coverage;
  std::vector<RequirementHistory> history;
  std::vector<PageSection> sections;
};

// The page as UTF-8, lines ended by CR LF as the HTML report's.
std::string WriteFleetPage(const FleetPage& page);

}  // namespace runvane::fleet
