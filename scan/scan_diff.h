// What changed between two scans: per list, the lines added and removed
// (runvane-scan --diff). Scans come from reports as well as from machines,
// so the lists here are plain lines.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "scan/scan.h"

namespace runvane {

// One scan's lines, indexed by Category.
using LineLists = std::array<std::vector<std::string>, kCategoryCount>;

LineLists LinesOf(const ScanLists& lists);

struct LineChange {
  bool added;  // false: removed
  std::string line;
};

struct ListDiff {
  Category category;
  // Removed and added lines together, in the lists' order (a removed and an
  // added line of equal collation: the removed one first).
  std::vector<LineChange> changes;
};

// Only the lists that changed, in window order; empty when the scans are
// equal. A line counts as often as it stands in its list, compared exactly
// (case and spaces included).
std::vector<ListDiff> DiffScans(const LineLists& before, const LineLists& after);

}  // namespace runvane
