// Case-insensitive comparison: the fast paths and the keyword search answer
// as lowering both texts would, for ASCII and for the letters the program
// lowers beyond it.
#include <gtest/gtest.h>

#include "common/text.h"

namespace runvane {
namespace {

TEST(NoCaseComparison, AnswersAsLoweringBothTextsWould) {
  const char* texts[] = {
      "Microsoft Visual C++ 2015-2022 Redistributable (x64)",
      "MICROSOFT VISUAL C++",
      "visual c++",
      "\xC3\x84rger ODBC",         // "Ärger ODBC"
      "\xC3\xA4rger odbc",         // "ärger odbc"
      "Caf\xC3\xA9 .NET",          // "Café .NET"
      "CAF\xC3\x89 .net",          // "CAFÉ .net"
      "\xCE\xA3\xCE\xA5\xCE\x9D",  // Greek capitals
      "\xCF\x83\xCF\x85\xCE\xBD",  // the same in small letters
      "bad \xFF byte",
      "",
      "ODBC",
      "odbc",
      ".net",
  };
  for (const char* a : texts) {
    for (const char* b : texts) {
      EXPECT_EQ(ContainsNoCase(a, b), ToLower(a).find(ToLower(b)) != std::string::npos) << a << " / " << b;
      EXPECT_EQ(EqualsNoCase(a, b), ToLower(a) == ToLower(b)) << a << " / " << b;
      EXPECT_EQ(NoCaseKeywords({b}).FirstIn(a) == 0, ContainsNoCase(a, b)) << a << " / " << b;
    }
  }
  // The first keyword in list order, wherever it stands in the text.
  const NoCaseKeywords keywords({"zzz", "C++", "visual", "\xC3\xA4rger"});
  EXPECT_EQ(keywords.FirstIn("Microsoft Visual C++ 2008"), 1u);
  EXPECT_EQ(keywords.FirstIn("\xC3\x84RGER Visual"), 2u);
  EXPECT_EQ(keywords.FirstIn("\xC3\x84RGER"), 3u);
  EXPECT_EQ(keywords.FirstIn("none of them"), std::string_view::npos);
  EXPECT_TRUE(ContainsNoCase("Microsoft Visual C++ 2008", "VISUAL c++"));
  EXPECT_TRUE(EqualsNoCase("Caf\xC3\xA9", "CAF\xC3\x89"));
  EXPECT_FALSE(EqualsNoCase("Cafe", "Caf\xC3\xA9"));
}

}  // namespace
}  // namespace runvane
