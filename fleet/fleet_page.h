// runvane-fleet report: one static HTML page with the answers for the
// runtimes that matter most, in the look of the HTML report. Its tables
// sort by a click on a column heading (a script in the page itself; nothing
// is loaded from elsewhere).
#pragma once

#include <string>
#include <vector>

#include "fleet/database.h"

namespace runvane::fleet {

struct PageSection {
  std::string heading;  // "Missing: .NET Framework>=4.8"
  std::string summary;  // one line above the table
  Rows rows;
  std::string empty;  // the paragraph shown instead of an empty table
};

struct FleetPage {
  std::string generatedUtc;
  int machineCount = 0;
  std::vector<std::string> summaryLines;  // "Visual C++ 2015-2022 (x64): 3 of 12 machines miss it"
  std::vector<PageSection> sections;
};

// The page as UTF-8, lines ended by CR LF as the HTML report's.
std::string WriteFleetPage(const FleetPage& page);

}  // namespace runvane::fleet
