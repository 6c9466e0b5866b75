/*
 * Implements the portable list rules: a scroll extent from the widest measured line, a tooltip
 * only for a line that is cut or scrolled, and wrap-around stepping between lists.
 */
#include "app/list_view.h"

#include <algorithm>

namespace runvane {

int HorizontalExtent(const std::vector<std::string>& lines, const TextMeasure& measure) {
  // -1 marks no lines yet, so an empty list returns 0 instead of the padding alone.
  int widest = -1;
  for (const std::string& line : lines) widest = std::max(widest, measure(line));
  return widest < 0 ? 0 : widest + kLineTextPadding;
}

std::string LineTooltip(const std::string& line, const TextMeasure& measure, int visibleWidth, int scrolledBy) {
  if (line.empty()) return {};
  const bool fits = scrolledBy <= 0 && measure(line) + kLineTextPadding <= visibleWidth;
  return fits ? std::string() : line;
}

std::size_t NextListIndex(std::size_t current, bool backwards, std::size_t listCount) {
  if (listCount == 0) return 0;
  current %= listCount;
  // With 4 lists, 0 backwards gives (0+3)%4 = 3 and 3 forwards gives 0.
  return backwards ? (current + listCount - 1) % listCount : (current + 1) % listCount;
}

}  // namespace runvane
