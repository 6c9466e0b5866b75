// Lines wider than their list: the horizontal extent and the tooltip from a
// measuring function (here: 7 pixels a byte), and Tab's way between lists.
#include "app/list_view.h"

#include <gtest/gtest.h>

namespace runvane {
namespace {

// This measure gives 7 pixels for every byte, so expected widths can be written as byte counts
// times 7.
int SevenPerByte(const std::string& text) { return static_cast<int>(text.size()) * 7; }

// The extent is the widest measured line plus kLineTextPadding. An empty list gives 0, so no
// scroll bar appears, but a single empty line still gets the padding.
TEST(HorizontalExtent, FitsTheWidestLineWithItsPadding) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    int want;
  } cases[] = {
      {"empty list: no scroll bar", {}, 0},
      {"one empty line", {""}, kLineTextPadding},
      {"widest in the middle", {"ab", "Microsoft Access Text Driver (x64)", "abc"}, 34 * 7 + kLineTextPadding},
      {"widest last", {"a", "abcd"}, 4 * 7 + kLineTextPadding},
  };
  for (const auto& c : cases) EXPECT_EQ(HorizontalExtent(c.lines, SevenPerByte), c.want) << c.name;
}

// The recording measure returns 10 for every line, and the list of recorded calls shows that each
// line is measured exactly once, in order.
TEST(HorizontalExtent, MeasuresEachLineOnce) {
  std::vector<std::string> measured;
  const TextMeasure recording = [&](const std::string& line) {
    measured.push_back(line);
    return 10;
  };
  EXPECT_EQ(HorizontalExtent({"x", "y", "z"}, recording), 10 + kLineTextPadding);
  EXPECT_EQ(measured, (std::vector<std::string>{"x", "y", "z"}));
}

// The tooltip is the whole line when its needed width (measure plus padding) is greater than the
// visible width, or when the list is scrolled at all. Otherwise it is empty. Here that is 41*7 =
// 287 plus the padding, so one pixel less shows the tooltip and an exact fit does not.
TEST(LineTooltip, TheWholeLineOnlyWhenItDoesNotFit) {
  const std::string line = "Eclipse Temurin JDK with Hotspot 17.0.9+9";  // 41 bytes: 287 pixels
  const int needed = 41 * 7 + kLineTextPadding;
  const struct {
    const char* name;
    std::string line;
    int visibleWidth;
    int scrolledBy;
    std::string want;
  } cases[] = {
      {"one pixel too narrow", line, needed - 1, 0, line},
      {"exactly wide enough", line, needed, 0, ""},
      {"wider list", line, 400, 0, ""},
      {"fits but scrolled: its start is hidden", line, 400, 12, line},
      {"no line under the mouse", "", 10, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineTooltip(c.line, SevenPerByte, c.visibleWidth, c.scrolledBy), c.want) << c.name;
  }
}

// Tab and Shift+Tab wrap around 4 lists. An index past the end still steps as if modulo the count:
// 9 forward gives 10 mod 4 = 2.
TEST(NextListIndex, TabGoesRightShiftTabLeftAroundBothEnds) {
  const struct {
    std::size_t from;
    bool backwards;
    std::size_t want;
  } cases[] = {{0, false, 1}, {1, false, 2}, {2, false, 3}, {3, false, 0},
               {0, true, 3},  {3, true, 2},  {1, true, 0},  {9, false, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(NextListIndex(c.from, c.backwards, 4), c.want) << c.from << (c.backwards ? " Shift+Tab" : " Tab");
  }
  // A count of 0 gives 0 rather than dividing by zero.
  EXPECT_EQ(NextListIndex(0, false, 0), 0u);
}

}  // namespace
}  // namespace runvane
