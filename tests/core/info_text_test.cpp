// The text rules the information texts share.
#include "sysinfo/info_text.h"

#include <gtest/gtest.h>

namespace runvane::sysinfo {
namespace {

// Tab, CR, LF, VT and FF count as white space but the no-break space does not. Runs at the edges
// keep one blank each, so trimming is left to callers.
TEST(SqueezeSpaces, EveryRunOfWhiteSpaceBecomesOneBlankAndNothingIsTrimmed) {
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"a  b", "a b"}, {"a\t\r\n\v\fb", "a b"},  {"  a  ", " a "}, {"\r\n", " "},
      {"", ""},        {"a\u00A0b", "a\u00A0b"},  // a no-break space is not white space here
  };
  for (const auto& c : cases) EXPECT_EQ(SqueezeSpaces(c.text), c.want) << '"' << c.text << '"';
}

// After each match the search resumes past it, so "aaa" with "aa" gives "ba". Case folding also
// covers Ä, and an empty search changes nothing.
TEST(ReplaceAllNoCase, FindsWithoutRegardToCaseAndInsertsAsWritten) {
  const struct {
    const char* text;
    const char* search;
    const char* replacement;
    const char* want;
  } cases[] = {
      {"Intel(R) Core(R)", "(r)", "", "Intel Core"},
      {"3.20GHZ", "ghz", " GHz", "3.20 GHz"},
      {"aaa", "aa", "b", "ba"},  // left to right, one pass
      {"X570 Reference Platform", " reference platform", "", "X570"},
      {"ÄRGER ärger", "ärger", "x", "x x"},
      {"abc", "", "x", "abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceAllNoCase(c.text, c.search, c.replacement), c.want) << c.text << " / " << c.search;
  }
}

// Ä takes more than one byte in UTF-8, yet "Ä1" counts two.
TEST(CharacterCount, CountsCodePointsNotBytes) {
  EXPECT_EQ(CharacterCount("HP"), 2u);
  EXPECT_EQ(CharacterCount("Ä1"), 2u);
  EXPECT_EQ(CharacterCount("\u2122"), 1u);
  EXPECT_EQ(CharacterCount(""), 0u);
}

// Only exact halves go to the even neighbour: 9/4 is 2.25 and gives 2, 11/4 is 2.75 and gives 3,
// and 2'684'354'560 over 1 << 20 is exactly 2560.
TEST(DivideRoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const struct {
    std::int64_t numerator, denominator, want;
  } cases[] = {
      {5, 2, 2},   {7, 2, 4},   {9, 4, 2},
      {11, 4, 3},  {-5, 2, -2}, {-7, 2, -4},
      {-3, 4, -1}, {0, 3, 0},   {2'684'354'560, 1 << 20, 2560},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DivideRoundHalfEven(c.numerator, c.denominator), c.want) << c.numerator << "/" << c.denominator;
  }
}

}  // namespace
}  // namespace runvane::sysinfo
