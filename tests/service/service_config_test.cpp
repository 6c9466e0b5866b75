// The service's configuration file: the version line, the limits, the page
// lines, and an error naming file, line and what was expected for every
// kind of bad line.
#include "service/service_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "service_process.h"

namespace runvane::service {
namespace {

// Comment lines are skipped whether or not they are indented, and blank lines too. A CRLF ending
// is accepted, and tabs or runs of spaces separate the fields. Whitespace after the address is
// dropped, while a '#', '?' or '&' inside an address stays part of it rather than starting a
// comment.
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
  // ASSERT stops the test on a failed parse, so the config is never read, and it prints the
  // parser's own error.
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.config.version, "2.5.1");
  // Pages are keyed by the pair (section, index), so two indexes of one section live side by side.
  // The map compares by content, so file order does not matter.
  const std::map<std::pair<std::string, int>, std::string> want = {
      {{"odbc", 2}, "https://example.org/sql"},
      {{"odbc", 7}, "http://example.org/sqlite#driver"},
      {{"dx", 0}, "https://example.org/dx?id=35&lang=en"},
  };
  EXPECT_EQ(result.config.pages, want);
  // With no limit lines in the text, each limit keeps the value a default-constructed
  // ServiceLimits holds.
  EXPECT_EQ(result.config.limits.header_timeout, ServiceLimits{}.header_timeout);  // none given: the default
}

// A UTF-8 byte-order mark before the first line is dropped, and spaces around '=' are optional.
// Each of the seven limit keys is read into its own field.
TEST(ParseConfig, ByteOrderMarkAndLimitsAreRead) {
  const auto result = ParseConfig(
      "\xEF\xBB\xBFversion = 2.5.1\n"
      "header_timeout = 3\n"
      "keepalive_timeout=2\n"
      "send_timeout = 4\n"
      "max_header_bytes = 1024\n"
      "max_header_fields = 20\n"
      "max_connections = 100\n"
      "max_connections_per_address = 7\n"
      "dx 0 https://[2001:db8::1]:8443/dx\n"
      "dx 1 http://192.0.2.10:8080\n",
      "t.conf");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.config.version, "2.5.1");
  const ServiceLimits& limits = result.config.limits;
  EXPECT_EQ(limits.header_timeout, 3);
  EXPECT_EQ(limits.keepalive_timeout, 2);
  EXPECT_EQ(limits.send_timeout, 4);
  EXPECT_EQ(limits.max_header_bytes, 1024);
  EXPECT_EQ(limits.max_header_fields, 20);
  EXPECT_EQ(limits.max_connections, 100);
  EXPECT_EQ(limits.max_connections_per_address, 7);
  // Both dx lines are kept, so a bracketed IPv6 host with a port and an IPv4 host with a port both
  // pass the address check.
  EXPECT_EQ(result.config.pages.size(), 2u);
}

// One rejected file. `why` labels a failing row, `text` is the whole file and `error` is the exact
// message expected.
struct BadCase {
  const char* why;
  std::string text;
  const char* error;
};

// Every line error begins with "file:line:", where the line count includes comments and blanks. An
// error about the file as a whole, such as a missing version line, carries only "file:". A
// duplicate names both lines.
TEST(ParseConfig, BadLinesNameFileAndLine) {
  using namespace std::string_literals;
  // The version must be exactly three single digits, so 2.10.0 fails. Setting names are
  // case-sensitive, and each limit has its own range. Control bytes are reported in hex, and a
  // byte-order mark after the first line becomes part of the section name. A non-UTF-8 byte is
  // shown escaped as \xFF, and the %C3%A9 hint is the same fixed text for every character.
  const BadCase cases[] = {
      {"two fields", "version = 2.5.0\nodbc 2\n",
       "t.conf:2: expected 'version = X.Y.Z', 'KEY = VALUE' or 'SECTION INDEX ADDRESS'"},
      {"four fields", "version = 2.5.0\nodbc 2 https://a b\n",
       "t.conf:2: expected 'version = X.Y.Z', 'KEY = VALUE' or 'SECTION INDEX ADDRESS'"},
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
      {"a setting's name in capitals", "Version = 2.5.0\n",
       "t.conf:1: unknown setting 'Version'; expected one of version, header_timeout, keepalive_timeout, "
       "send_timeout, max_header_bytes, max_header_fields, max_connections, max_connections_per_address "
       "(lower case), or 'SECTION INDEX ADDRESS'"},
      {"a limit that is not a number", "version = 2.5.0\nheader_timeout = 10s\n",
       "t.conf:2: header_timeout must be a whole number from 1 to 3600 seconds, not '10s'"},
      {"a limit of zero", "version = 2.5.0\nmax_connections = 0\n",
       "t.conf:2: max_connections must be a whole number from 1 to 1000000, not '0'"},
      {"a head limit too small for any request", "version = 2.5.0\nmax_header_bytes = 100\n",
       "t.conf:2: max_header_bytes must be a whole number from 512 to 65536 bytes, not '100'"},
      {"a limit twice", "version = 2.5.0\nsend_timeout = 5\nsend_timeout = 6\n",
       "t.conf:3: send_timeout is given twice (first on line 2)"},
      {"CR inside an address", "version = 2.5.0\ndx 1 https://a/\rLocation: x\n",
       "t.conf:2: control character 0x0D in the line; expected printable text"},
      {"NUL inside an address", "version = 2.5.0\ndx 1 https://a/b\0c\n"s,
       "t.conf:2: control character 0x00 in the line; expected printable text"},
      {"escape inside an address", "version = 2.5.0\ndx 1 https://a/\x1B[2J\n",
       "t.conf:2: control character 0x1B in the line; expected printable text"},
      {"a byte-order mark past the start",
       "version = 2.5.0\n\xEF\xBB\xBF"
       "dx 1 https://a\n",
       "t.conf:2: section '\xEF\xBB\xBF"
       "dx' may hold only letters, digits, '_', '-' and '.'"},
      {"an address without a host", "version = 2.5.0\ndx 1 https:///dx\n",
       "t.conf:2: address 'https:///dx' must name a host after the scheme: letters, digits, '-' and '.', or "
       "[IPv6], and an optional :PORT"},
      {"an address with a user name", "version = 2.5.0\ndx 1 https://user@example.org/\n",
       "t.conf:2: address 'https://user@example.org/' must name a host after the scheme: letters, digits, '-' "
       "and '.', or [IPv6], and an optional :PORT"},
      {"an address with a bad port", "version = 2.5.0\ndx 1 http://example.org:99999/\n",
       "t.conf:2: address 'http://example.org:99999/' must name a host after the scheme: letters, digits, '-' "
       "and '.', or [IPv6], and an optional :PORT"},
      {"an address beyond ASCII", "version = 2.5.0\ndx 1 https://example.org/caf\xC3\xA9\n",
       "t.conf:2: address 'https://example.org/caf\xC3\xA9' holds a character beyond ASCII; write it "
       "percent-encoded (%C3%A9)"},
      {"an address beyond ASCII that is not UTF-8", "version = 2.5.0\ndx 1 https://example.org/\xFF\n",
       "t.conf:2: address 'https://example.org/\\xFF' holds a character beyond ASCII; write it "
       "percent-encoded (%C3%A9)"},
      {"empty file", "", "t.conf: no 'version = X.Y.Z' line"},
  };
  // Each case is parsed alone, and `why` is streamed into both checks so a failing row is named.
  for (const auto& c : cases) {
    const auto result = ParseConfig(c.text, "t.conf");
    EXPECT_FALSE(result.ok) << c.why;
    EXPECT_EQ(result.error, c.error) << c.why;
  }
}

// An unreadable path gets an error with the path alone and no line number.
TEST(LoadConfig, MissingFileIsAnErrorNamingIt) {
  const auto result = LoadConfig("/nonexistent/pages.conf");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "/nonexistent/pages.conf: cannot read the file");
}

// A file past the limit is refused whole, before its lines are read; one
// just within it is read (and here refused for its content, line 1).
TEST(LoadConfig, FileLargerThanTheLimitIsRefused) {
  // TempDir gives a private folder that is removed when the test ends.
  runvane::test_support::TempDir dir;
  // The line is 1 + (kMaxConfigBytes - 2) + 1 = kMaxConfigBytes bytes, so the version line added
  // after it pushes large.conf past the limit.
  const std::string comment = "#" + std::string(kMaxConfigBytes - 2, 'x') + "\n";
  const auto large = dir.Write("large.conf", comment + "version = 2.5.1\n");
  const auto result = LoadConfig(large.string());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, large.string() + ": larger than 1 MiB; expected a short text file");
  const auto within = dir.Write("within.conf", comment);
  EXPECT_EQ(LoadConfig(within.string()).error, within.string() + ": no 'version = X.Y.Z' line");
}

// The bundled table covers every item of the six Help submenus, no more.
TEST(LoadConfig, BundledPagesCoverEveryHelpLink) {
  // RUNVANE_BUNDLED_PAGES is a path given by the build; the bundled file must parse with no error.
  const auto result = LoadConfig(RUNVANE_BUNDLED_PAGES);
  ASSERT_TRUE(result.ok) << result.error;
  // `items` holds the item count per section. `want` gets every index from 0 to count - 1; for
  // example, dx 2 yields (dx,0) and (dx,1).
  const std::map<std::string, int> items = {{"netrds", 6}, {"vcrds", 4}, {"dx", 2},
                                            {"xna", 2},    {"odbc", 8},  {"legacy", 6}};
  std::set<std::pair<std::string, int>> want;
  for (const auto& [section, count] : items) {
    for (int i = 0; i < count; ++i) want.insert({section, i});
  }
  std::set<std::pair<std::string, int>> got;
  // Only the keys are compared, not the addresses. Set equality fails on a missing pair and on an
  // extra one alike.
  for (const auto& [pair, address] : result.config.pages) got.insert(pair);
  EXPECT_EQ(got, want);
}

// The bundled file names every limit with its default, in a comment an
// administrator can uncomment.
TEST(LoadConfig, BundledPagesListEveryLimitWithItsDefault) {
  // The raw text is read because commented-out lines never reach the parser.
  std::ifstream in(RUNVANE_BUNDLED_PAGES);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const ServiceLimits defaults;
  // LimitSettings pairs each key with a pointer to a ServiceLimits member, so
  // defaults.*(setting.field) reads that limit's default.
  for (const LimitSetting& setting : LimitSettings()) {
    const std::string line =
        "\n# " + std::string(setting.key) + " = " + std::to_string(defaults.*(setting.field)) + " ";
    EXPECT_NE(text.find(line), std::string::npos) << setting.key;
  }
}

struct IndexCase {
  const char* text;
  bool ok;
  int value;
};

// Only ASCII digits are accepted, leading zeros included, up to 2147483647. An empty text, a sign,
// a space, a decimal point or 2147483648 fails.
TEST(ParseIndex, PlainDecimalOnly) {
  const IndexCase cases[] = {
      {"0", true, 0},   {"7", true, 7},           {"007", true, 7},  {"2147483647", true, 2147483647},
      {"", false, 0},   {"-1", false, 0},         {"+1", false, 0},  {"2x", false, 0},
      {" 1", false, 0}, {"2147483648", false, 0}, {"1.0", false, 0},
  };
  for (const auto& c : cases) {
    // Presetting -5 ensures a successful case really wrote the value; on failure the value is not
    // checked.
    int value = -5;
    EXPECT_EQ(ParseIndex(c.text, value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace runvane::service
