/*
 * Compares two scans list by list as multisets of exact texts. DiffList counts each text down for
 * before and up for after in one map, so a text standing twice before and once after yields one
 * removal. DiffScans runs it per category and keeps only non-empty results.
 */
#include "scan/scan_diff.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "common/collation.h"

namespace runvane {
namespace {

std::vector<LineChange> DiffList(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  // How often each text stands in each list; the surplus on a side is its change.
  std::map<std::string, int> count;
  for (const auto& line : before) --count[line];
  for (const auto& line : after) ++count[line];
  std::vector<LineChange> changes;
  for (const auto& [line, n] : count) {
    for (int i = 0; i < std::abs(n); ++i) changes.push_back({n > 0, line});
  }
  // Replaces the map's byte order with the list collation; at equal collation a removal sorts
  // before an addition.
  std::stable_sort(changes.begin(), changes.end(), [](const LineChange& a, const LineChange& b) {
    const int c = CompareLikeWindows(a.line, b.line);
    return c != 0 ? c < 0 : (!a.added && b.added);
  });
  return changes;
}

}  // namespace

LineLists LinesOf(const ScanLists& lists) {
  LineLists lines;
  for (const CategoryInfo& c : Categories()) lines[static_cast<std::size_t>(c.category)] = lists[c.category].Lines();
  return lines;
}

std::vector<ListDiff> DiffScans(const LineLists& before, const LineLists& after) {
  std::vector<ListDiff> diff;
  for (const CategoryInfo& c : Categories()) {
    const auto i = static_cast<std::size_t>(c.category);
    auto changes = DiffList(before[i], after[i]);
    if (!changes.empty()) diff.push_back({c.category, std::move(changes)});
  }
  return diff;
}

}  // namespace runvane
