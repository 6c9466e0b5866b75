// How a result list shows lines wider than itself, and the keyboard's way
// between the four lists: portable rules over a measuring function (the
// window measures with the list's font; tests with a fake).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace runvane {

// A text's width in pixels as the list draws it.
using TextMeasure = std::function<int(const std::string&)>;

// The pixels a list box adds around a line's text (its left and right
// margins), so that the last character of the widest line is not cut.
inline constexpr int kLineTextPadding = 6;

// The horizontal scroll extent that fits the widest line: its width plus
// the padding; 0 for an empty list (no scroll bar).
int HorizontalExtent(const std::vector<std::string>& lines, const TextMeasure& measure);

// The tooltip of a line under the mouse: the whole line when it does not
// fit the list's visible width (or is scrolled out of view on the left),
// else empty, which shows no tooltip.
std::string LineTooltip(const std::string& line, const TextMeasure& measure, int visibleWidth, int scrolledBy);

// Tab goes to the next list to the right, Shift+Tab to the left, around at
// both ends: from the fourth list Tab returns to the first.
std::size_t NextListIndex(std::size_t current, bool backwards, std::size_t listCount);

}  // namespace runvane
