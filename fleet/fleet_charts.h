// The fleet page's charts as inline SVG: scaled to the page's width (so
// they follow the browser's zoom and print sharp), in colours that people
// who cannot tell red from green still tell apart, each colour with a
// pattern or a text beside it, each chart with a <title> and an aria-label.
// Every text from the database or the command line goes through
// reports::HtmlEscape; every number drawn is also in a data- attribute,
// where checks (and scripts) read it back.
#pragma once

#include <string>
#include <vector>

#include "fleet/coverage.h"

namespace runvane::fleet {

// The patterns the charts fill with; once in the page, before any chart.
std::string ChartPatterns();

// The key to the coverage bars' fills: met, missing, stale.
std::string CoverageLegend(int staleDays);

// One requirement as a bar split into met, missing and stale machines, each
// part labelled with its count when it is wide enough.
std::string CoverageBar(const RequirementCoverage& coverage, int staleDays);

struct Bar {
  std::string label;  // "8.0.1", a machine's name
  int value = 0;
  bool marked = false;  // drawn darker, with `mark` written beside it
};

// Horizontal bars in the order given, for the table beside it: `kind` names
// the chart for its data-chart attribute ("versions"), `unit` follows each
// value ("machine", with an "s" but after 1).
std::string BarChart(const std::string& kind, const std::string& title, const std::vector<Bar>& bars,
                     const std::string& unit, const std::string& mark);

// Missing and stale machines per day, as two lines on a scale of 0 to `top`
// machines (the same for every requirement, so that charts side by side
// compare).
std::string HistoryChart(const RequirementHistory& history, int top, int staleDays);

}  // namespace runvane::fleet
