// The service's configuration file: the version line, the page lines, and
// an error naming file and line for every kind of bad line.
#include "service/service_config.h"

#include <gtest/gtest.h>

#include <set>

namespace runvane::service {
namespace {

TEST(ParseConfig, ReadsVersionAndPagesPastCommentsAndBlankLines) {
  const auto result = ParseConfig(
      "# header\n"
      "\n"
      "   # indented comment\n"
      "version=2.5.1\r\n"
      "odbc 2 https://example.org/sql\n"
      "\todbc\t7   http://example.org/sqlite#driver  \n"
      "dx 0 https://example.org/dx?id=35&lang=en\n",
      "t.conf");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.config.version, "2.5.1");
  const std::map<std::pair<std::string, int>, std::string> want = {
      {{"odbc", 2}, "https://example.org/sql"},
      {{"odbc", 7}, "http://example.org/sqlite#driver"},
      {{"dx", 0}, "https://example.org/dx?id=35&lang=en"},
  };
  EXPECT_EQ(result.config.pages, want);
}

struct BadCase {
  const char* why;
  const char* text;
  const char* error;
};

TEST(ParseConfig, BadLinesNameFileAndLine) {
  const BadCase cases[] = {
      {"two fields", "version = 2.5.0\nodbc 2\n", "t.conf:2: expected 'version = X.Y.Z' or 'SECTION INDEX ADDRESS'"},
      {"four fields", "version = 2.5.0\nodbc 2 https://a b\n",
       "t.conf:2: expected 'version = X.Y.Z' or 'SECTION INDEX ADDRESS'"},
      {"line counts skipped lines", "# c\n\nversion = 2.5.0\n\n# c\nodbc two https://a\n",
       "t.conf:6: index 'two' is not a whole number from 0 up"},
      {"index with letters", "version = 2.5.0\nodbc 2x https://a\n",
       "t.conf:2: index '2x' is not a whole number from 0 up"},
      {"negative index", "version = 2.5.0\nodbc -1 https://a\n",
       "t.conf:2: index '-1' is not a whole number from 0 up"},
      {"index beyond int", "version = 2.5.0\nodbc 99999999999 https://a\n",
       "t.conf:2: index '99999999999' is not a whole number from 0 up"},
      {"address without scheme", "version = 2.5.0\nodbc 1 www.example.org\n",
       "t.conf:2: address 'www.example.org' must start with http:// or https://"},
      {"section with a query character", "version = 2.5.0\na&b 1 https://a\n",
       "t.conf:2: section 'a&b' may hold only letters, digits, '_', '-' and '.'"},
      {"pair twice", "version = 2.5.0\ndx 1 https://a\nxna 1 https://b\ndx 1 https://c\n",
       "t.conf:4: dx 1 is given twice (first on line 2)"},
      {"empty version", "version =\n", "t.conf:1: version '' must read digit.digit.digit, like 2.5.1"},
      {"six-character version", "version = 2.10.0\n",
       "t.conf:1: version '2.10.0' must read digit.digit.digit, like 2.5.1"},
      {"letters for digits", "version = a.b.c\n", "t.conf:1: version 'a.b.c' must read digit.digit.digit, like 2.5.1"},
      {"version twice", "version = 2.5.0\n\nversion = 2.5.1\n", "t.conf:3: version is given twice (first on line 1)"},
      {"no version line", "dx 1 https://a\n", "t.conf: no 'version = X.Y.Z' line"},
      {"empty file", "", "t.conf: no 'version = X.Y.Z' line"},
  };
  for (const auto& c : cases) {
    const auto result = ParseConfig(c.text, "t.conf");
    EXPECT_FALSE(result.ok) << c.why;
    EXPECT_EQ(result.error, c.error) << c.why;
  }
}

TEST(LoadConfig, MissingFileIsAnErrorNamingIt) {
  const auto result = LoadConfig("/nonexistent/pages.conf");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "/nonexistent/pages.conf: cannot read the file");
}

// The bundled table covers every item of the six Help submenus, no more.
TEST(LoadConfig, BundledPagesCoverEveryHelpLink) {
  const auto result = LoadConfig(RUNVANE_BUNDLED_PAGES);
  ASSERT_TRUE(result.ok) << result.error;
  const std::map<std::string, int> items = {{"netrds", 6}, {"vcrds", 4}, {"dx", 2},
                                            {"xna", 2},    {"odbc", 8},  {"legacy", 6}};
  std::set<std::pair<std::string, int>> want;
  for (const auto& [section, count] : items) {
    for (int i = 0; i < count; ++i) want.insert({section, i});
  }
  std::set<std::pair<std::string, int>> got;
  for (const auto& [pair, address] : result.config.pages) got.insert(pair);
  EXPECT_EQ(got, want);
}

struct IndexCase {
  const char* text;
  bool ok;
  int value;
};

TEST(ParseIndex, PlainDecimalOnly) {
  const IndexCase cases[] = {
      {"0", true, 0},   {"7", true, 7},           {"007", true, 7},  {"2147483647", true, 2147483647},
      {"", false, 0},   {"-1", false, 0},         {"+1", false, 0},  {"2x", false, 0},
      {" 1", false, 0}, {"2147483648", false, 0}, {"1.0", false, 0},
  };
  for (const auto& c : cases) {
    int value = -5;
    EXPECT_EQ(ParseIndex(c.text, value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace runvane::service
