// The report writers, their escapers and the information-text rules, over
// a fixed model: golden files per format and tables of named edge cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "desktop/code_page.h"
#include "report_fixture.h"
#include "reports/escape.h"
#include "reports/info_text.h"
#include "reports/report_writers.h"
#include "tests/support/test_files.h"

namespace runvane::reports {
namespace {

using testing::ReadFile;

// Wraps EncodeForCodePage with the Western code page 1252 as the writers' ANSI encoder, so "é" of
// the fixture fits in one byte while a Cyrillic name cannot be encoded at all.
AnsiEncoder Cp1252() {
  return [](const std::string& utf8) { return desktop::EncodeForCodePage(utf8, 1252); };
}

// Set RUNVANE_WRITE_GOLDEN=1 to rewrite the files after a deliberate change
// (the run then fails, so that nobody mistakes it for a pass); review the
// diff before committing it.
TEST(ReportGolden, EachFormatOfTheFixtureModelEqualsItsFile) {
  const ReportModel model = FixtureModel();
  for (const ReportFormatInfo& info : ReportFormats()) {
    // One golden file per format, named "report" plus that format's extension, all in the one
    // golden directory.
    const std::string path = std::string(RUNVANE_GOLDEN_DIR) + "/report" + info.extension;
    // These are the bytes as they go to disk, after the code-page step or its UTF-8 fallback, not
    // just the text body.
    const std::string bytes = ReportFileBytes(info.format, model, Cp1252());
    // std::getenv only tests whether the variable is set, so any value, even "0", rewrites the
    // files.
    if (std::getenv("RUNVANE_WRITE_GOLDEN")) {
      // Binary mode keeps the CR LF line ends byte for byte; text mode on Windows would turn each
      // LF into CR LF again and give CR CR LF.
      std::ofstream(path, std::ios::binary) << bytes;
      ADD_FAILURE() << "rewrote " << path;
      // The comparison is skipped because the file was just written from these same bytes.
      continue;
    }
    // Byte-for-byte equality; the path names the format that differs.
    EXPECT_EQ(bytes, ReadFile(path)) << path;
  }
}

// A named case for any escaper of the form string(string_view), so every escaper shares one table.
struct EscapeCase {
  const char* name;
  std::string (*escape)(std::string_view);
  std::string input;
  std::string want;
};

TEST(ReportEscape, EachEscaperOnItsHardCases) {
  // Where a byte is followed by a hex letter, the literal is split ("a\xFF" "b") because a hex
  // escape would otherwise swallow that letter; std::string(text, n) with an explicit length keeps
  // the embedded NUL bytes that a bare literal would end at.
  const EscapeCase cases[] = {
      {"json quote and backslash", JsonEscape, "C:\\x \"y\"", "C:\\\\x \\\"y\\\""},
      {"json CR LF stays one line", JsonEscape, "a\r\nb", "a\\r\\nb"},
      {"json tab and NUL as \\u00XX", JsonEscape, std::string("a\tb\0c\x1F", 6), "a\\u0009b\\u0000c\\u001F"},
      {"json non-ASCII as UTF-8", JsonEscape, "\xC3\xA9\xD0\x96", "\xC3\xA9\xD0\x96"},
      {"json malformed byte", JsonEscape,
       "a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"json surrogate in three bytes", JsonEscape,
       "a\xED\xA0\x80"
       "b",
       "a\\uFFFDb"},
      {"json markup untouched", JsonEscape, "<b>&</b>", "<b>&</b>"},
      {"xml five entities", XmlEscape, "<a href=\"x\">Tom & Jerry's</a>",
       "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;"},
      {"xml keeps tab and LF, CR as reference", XmlEscape, "a\tb\r\nc", "a\tb&#13;\nc"},
      {"xml drops forbidden controls", XmlEscape,
       std::string("a\0b\x01\x0B\x0C\x1F"
                   "c",
                   8),
       "abc"},
      {"xml drops surrogates and U+FFFE/FFFF", XmlEscape,
       "a\xED\xA0\x80\xEF\xBF\xBE\xEF\xBF\xBF"
       "b",
       "ab"},
      {"xml keeps astral and C1", XmlEscape, "\xF0\x9F\x98\x80\xC2\x85", "\xF0\x9F\x98\x80\xC2\x85"},
      {"html five references", HtmlEscape, "<script>alert('x\"')</script>&",
       "&lt;script&gt;alert(&#39;x&quot;&#39;)&lt;/script&gt;&amp;"},
      {"html drops controls, C1 and noncharacters", HtmlEscape,
       std::string("a\0b\x01\x7F\xC2\x85\xEF\xB7\x90\xEF\xBF\xBF"
                   "c",
                   14),
       "abc"},
      {"html keeps tab, LF, FF, CR", HtmlEscape,
       "a\tb\nc\x0C"
       "d\re",
       "a\tb\nc\x0C"
       "d\re"},
      {"csv doubles quotes only", CsvCellText, "a \"b\", c\r\nd", "a \"\"b\"\", c\r\nd"},
      {"csv guards =", CsvCellText, "=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"\"http://x\"\")"},
      {"csv guards +", CsvCellText, "+1", "'+1"},
      {"csv guards -", CsvCellText, "-2+3", "'-2+3"},
      {"csv guards @", CsvCellText, "@SUM(A1)", "'@SUM(A1)"},
      {"csv guards tab", CsvCellText, "\tx", "'\tx"},
      {"csv guards CR", CsvCellText, "\rx", "'\rx"},
      {"csv leaves inner signs", CsvCellText, "Visual C++ 2015-2022 (x64)", "Visual C++ 2015-2022 (x64)"},
      {"csv empty", CsvCellText, "", ""},
      {"xml name keeps letters digits _ - .", XmlElementName, "cpu_name-2.x", "cpu_name-2.x"},
      {"xml name replaces others", XmlElementName, "cpu_(x86)", "cpu__x86_"},
      {"xml name digit start", XmlElementName, "3d_card", "_3d_card"},
      {"xml name empty", XmlElementName, "", "_"},
  };
  // The case name in the message tells which row failed, since one loop runs them all.
  for (const EscapeCase& c : cases) EXPECT_EQ(c.escape(c.input), c.want) << c.name;
}

// Lines are split only at CR LF, cut at the first colon, trimmed of spaces but not tabs, and
// skipped when they have no colon or are blank.
TEST(ReportInfoText, ReadInfoPairsCutsAtTheFirstColonAndSkipsOthers) {
  const struct {
    const char* name;
    std::string text;
    std::vector<InfoPair> want;
  } cases[] = {
      {"time of day keeps its colons", "Installed on: 01.02.2020 10:11:12", {{"Installed on", "01.02.2020 10:11:12"}}},
      {"no colon, spaces, empty lines skipped", "no colon here\r\n   \r\n\r\nA: 1", {{"A", "1"}}},
      {"spaces trimmed, tabs kept", "  Key \t :  value\t ", {{"Key \t", "value\t"}}},
      {"lone LF does not split", "A: 1\nB: 2", {{"A", "1\nB: 2"}}},
      {"empty key and value", ":", {{"", ""}}},
      {"duplicates kept in order", "K: 1\r\nK: 2", {{"K", "1"}, {"K", "2"}}},
      {"empty text", "", {}},
  };
  // Vector equality checks count, order and each pair, so duplicates and their order are checked
  // too.
  for (const auto& c : cases) EXPECT_EQ(ReadInfoPairs(c.text), c.want) << c.name;
}

TEST(ReportInfoText, KeysCollapsingAndBoldKeys) {
  // Lower case, and a space or slash becomes an underscore.
  EXPECT_EQ(NormalizeReportKey("PAGE File"), "page_file");
  EXPECT_EQ(NormalizeReportKey("A/B C"), "a_b_c");
  // Two spaces give two underscores and parentheses stay: nothing is collapsed or dropped.
  EXPECT_EQ(NormalizeReportKey("Two  Spaces (x)"), "two__spaces_(x)");

  // Each non-overlapping CR LF CR LF becomes one CR LF, in a single pass.
  EXPECT_EQ(CollapseInfoText("A: 1\r\n\r\nB: 2"), "A: 1\r\nB: 2");
  // One pass: three line breaks become two.
  EXPECT_EQ(CollapseInfoText("A: 1\r\n\r\n\r\nB: 2"), "A: 1\r\n\r\nB: 2");
  // Four line breaks are two such pairs, each becomes one, so two remain, the same as three.
  EXPECT_EQ(CollapseInfoText("A: 1\r\n\r\n\r\n\r\nB: 2"), "A: 1\r\n\r\nB: 2");

  // The blank line is collapsed, the key and its colon go inside strong, and the value is escaped.
  EXPECT_EQ(HtmlBoldKeys("CPU Name: AMD <Ryzen>\r\n\r\nUptime: 2 hours"),
            "<strong>CPU Name:</strong> AMD &lt;Ryzen&gt;\r\n<strong>Uptime:</strong> 2 hours");
  // A line without a colon passes unchanged, and a trailing CR LF is kept.
  EXPECT_EQ(HtmlBoldKeys("no colon\r\nA: 1\r\n"), "no colon\r\n<strong>A:</strong> 1\r\n");
  // The key is escaped too, so markup in it cannot open a tag.
  EXPECT_EQ(HtmlBoldKeys("<b>Key</b>: v"), "<strong>&lt;b&gt;Key&lt;/b&gt;:</strong> v");
}

TEST(ReportModelText, GenerationTimeAndFileStem) {
  const desktop::DateTime t{2024, 1, 31, 23, 59, 59, 999, 3};
  // With default separators the time reads month/day/year, each field zero-padded; the seventh and
  // eighth fields do not show.
  EXPECT_EQ(FormatGenerationTime(t, {}), "01/31/2024 23:59:59");
  // Here the date takes "." and the time ":", while "," appears nowhere in the result; 7, 5 and 9
  // are padded to 07:05:09.
  EXPECT_EQ(FormatGenerationTime({2026, 12, 3, 7, 5, 9, 0, 4}, {",", ".", ":"}), "12.03.2026 07:05:09");
  // The stem is a fixed prefix plus year, month, day, an underscore, then hour, minute and second,
  // all padded.
  EXPECT_EQ(ReportFileStem(t), "Runvane_Rep_20240131_235959");
  EXPECT_EQ(ReportFileStem({2026, 2, 3, 4, 5, 6, 0, 2}), "Runvane_Rep_20260203_040506");
}

TEST(ReportCodePage, PortableEncoderFollowsTheCodePage) {
  const struct {
    const char* name;
    unsigned codePage;
    std::string utf8;
    std::string bytes;
    // False when any character had to be replaced by '?'.
    bool lossless;
  } cases[] = {
      {"ASCII", 1252, "Visual C++", "Visual C++", true},
      {"Latin-1 letter", 1252, "Caf\xC3\xA9", "Caf\xE9", true},
      {"euro and quotes in 0x80..0x9F", 1252, "\xE2\x82\xAC\xE2\x80\x9C", "\x80\x93", true},
      {"unassigned 0x81 round-trips", 1252, "\xC2\x81", "\x81", true},
      {"Cyrillic is missing", 1252, "\xD0\x96uk", "?uk", false},
      {"emoji is one question mark", 1252, "\xF0\x9F\x98\x80", "?", false},
      {"UTF-8 code page keeps all", 65001, "\xD0\x96uk", "\xD0\x96uk", true},
  };
  // The encoder is checked directly here; the four-byte emoji gives one '?', so replacement is per
  // character, not per byte.
  for (const auto& c : cases) {
    const desktop::AnsiText out = desktop::EncodeForCodePage(c.utf8, c.codePage);
    EXPECT_EQ(out.bytes, c.bytes) << c.name;
    EXPECT_EQ(out.lossless, c.lossless) << c.name;
  }
}

// Text and CSV go through the ANSI encoder; the other formats stay UTF-8 throughout.
TEST(ReportFileBytes, TextAndCsvFallBackToUtf8WithBomOnlyWhenACharacterIsMissing) {
  ReportModel m = FixtureModel();
  for (const ReportFormatInfo& info : ReportFormats()) {
    // The Western fixture encodes losslessly, so text and CSV hold the single byte 0xE9 and the
    // other formats keep "é" as two UTF-8 bytes.
    const std::string western = ReportFileBytes(info.format, m, Cp1252());
    const bool ansi = info.format == ReportFormat::Txt || info.format == ReportFormat::Csv;
    // "é" of the fixture: one byte in the code page, two in UTF-8.
    EXPECT_EQ(western.find("Runtime \xE9") != std::string::npos, ansi) << info.tag;
    // rfind with position 0 tests only a prefix: no format starts with a byte order mark while
    // nothing is lost.
    EXPECT_EQ(western.rfind("\xEF\xBB\xBF", 0), std::string::npos) << info.tag;
  }
  // A Cyrillic user name has no code in 1252, so the encoding of any format that uses it is lossy.
  m.user = "\xD0\x90\xD0\xBD\xD1\x8F";  // Аня
  for (const ReportFormatInfo& info : ReportFormats()) {
    const std::string bytes = ReportFileBytes(info.format, m, Cp1252());
    const bool ansi = info.format == ReportFormat::Txt || info.format == ReportFormat::Csv;
    // Text and CSV then fall back to UTF-8 and gain the mark; the other formats never carry one.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, ansi) << info.tag;
    EXPECT_NE(bytes.find("\xD0\x90\xD0\xBD\xD1\x8F"), std::string::npos) << info.tag;
    EXPECT_NE(bytes.find("Runtime \xC3\xA9"), std::string::npos) << info.tag;
    EXPECT_EQ(bytes.find("???"), std::string::npos) << info.tag;
  }
}

// The lines of a body, split at CR LF.
std::vector<std::string> LinesOf(const std::string& body) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each cut moves past the two-byte CR LF; a lone LF stays inside its line.
  for (std::size_t end; (end = body.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(body.substr(start, end - start));
  }
  // Text after the last CR LF is not returned, so a body that does not end in CR LF fails here.
  EXPECT_EQ(start, body.size()) << "the last line must end with CR LF";
  return lines;
}

bool HasLine(const std::string& body, const std::string& line) {
  const auto lines = LinesOf(body);
  // Only an exact whole line counts, so the same text inside a longer line does not match.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ReportWriters, HostileItemsStayInsideTheirCell) {
  ReportModel m;
  // A formula that a spreadsheet would run, a CR LF inside an item, and a script tag.
  m.items[static_cast<std::size_t>(Category::Odbc)] = {"=cmd|' /C calc'!A0", "a\r\nb", "<script>x</script>"};
  // A tab and quotes in a single-line field.
  m.computer = "PC\t\"1\"";
  const std::string csv = WriteCsvReport(m);
  // Section, empty key column, then the cell quoted with its formula guarded by a leading
  // apostrophe.
  EXPECT_TRUE(HasLine(csv, "ODBC Drivers,,\"'=cmd|' /C calc'!A0\"")) << csv;
  // The tab is not first in the cell, so it gets no guard; only the quotes are doubled.
  EXPECT_TRUE(HasLine(csv, "SYS Information,Computer,\"PC\t\"\"1\"\"\"")) << csv;
  // A CR LF inside the quoted cell spans two lines of the file, so HasLine cannot see it and the
  // raw bytes are searched.
  EXPECT_NE(csv.find("ODBC Drivers,,\"a\r\nb\"\r\n"), std::string::npos);

  const std::string json = WriteJsonReport(m);
  EXPECT_TRUE(HasLine(json, "    \"computer\": \"PC\\u0009\\\"1\\\"\",")) << json;
  EXPECT_TRUE(HasLine(json, "    \"a\\r\\nb\",")) << json;
  // The last item of an array has no comma after it.
  EXPECT_TRUE(HasLine(json, "    \"<script>x</script>\"")) << json;

  const std::string xml = WriteXmlReport(m);
  // CR becomes &#13; while LF stays literal, so the item has no CR LF and remains one line for
  // LinesOf.
  EXPECT_TRUE(HasLine(xml, "    <item>a&#13;\nb</item>")) << xml;
  EXPECT_TRUE(HasLine(xml, "    <item>&lt;script&gt;x&lt;/script&gt;</item>")) << xml;

  const std::string html = WriteHtmlReport(m);
  // Table rows are numbered from 1, so the third ODBC item is row 3.
  EXPECT_TRUE(HasLine(html, "<tr><td>3</td><td>&lt;script&gt;x&lt;/script&gt;</td></tr>")) << html;
  EXPECT_TRUE(HasLine(html, "<p><strong>Computer:</strong> PC\t&quot;1&quot;</p>")) << html;
  // No raw script tag survives anywhere in the page.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
}

TEST(ReportWriters, EmptyListsGiveTheirFallbackLineInEveryFormat) {
  ReportModel m;
  // Only the legacy list is non-empty, with one item, so the totals are 1.
  m.items[static_cast<std::size_t>(Category::Legacy)] = {"OpenAL"};
  const struct {
    ReportFormat format;
    std::vector<std::string> lines;
  } cases[] = {
      {ReportFormat::Txt,
       {"No .NET Framework detected", "No VC++ Redistributable detected", "No ODBC Driver detected",
        "Legacy Software: 1 items", "TOTAL: 1 items"}},
      {ReportFormat::Csv,
       {".NET Frameworks,,\"No .NET Framework detected\"",
        "VC++ Redistributables,,\"No VC++ Redistributable detected\"", "ODBC Drivers,,\"No ODBC Driver detected\"",
        "Legacy Software,,\"OpenAL\"", "Summary,Total Items,\"1\""}},
      {ReportFormat::Json,
       {"    \"No .NET Framework detected\"", "    \"No VC++ Redistributable detected\"",
        "    \"No ODBC Driver detected\"", "    \"OpenAL\"", "    \"legacy\": 1,", "    \"total_items\": 1"}},
      {ReportFormat::Xml,
       {"    <item>No .NET Framework detected</item>", "    <item>No VC++ Redistributable detected</item>",
        "    <item>No ODBC Driver detected</item>", "    <item>OpenAL</item>", "    <total_items>1</total_items>"}},
      {ReportFormat::Htm,
       {"<p>No .NET Framework detected</p>", "<p>No VC++ Redistributable detected</p>",
        "<p>No ODBC Driver detected</p>", "<tr><td>1</td><td>OpenAL</td></tr>",
        "<p><strong>TOTAL:</strong> <span>1</span> items</p>"}},
  };
  for (const auto& c : cases) {
    // The body before any encoding step, so the lines can be checked as UTF-8 text.
    const std::string body = WriteReportBody(c.format, m);
    for (const std::string& line : c.lines)
      EXPECT_TRUE(HasLine(body, line)) << static_cast<int>(c.format) << ": " << line;
  }
  // The one legacy item means the legacy section prints no fallback line.
  EXPECT_EQ(WriteTextReport(m).find("No Legacy item detected"), std::string::npos);
}

TEST(ReportWriters, InformationTextsInEachFormat) {
  ReportModel m;
  // Quotes and angle brackets, a line without a colon, a key with a slash and a value with further
  // colons.
  m.info.hardware = "CPU Name: Intel(R) Core(TM) \"i7\" <8700>\r\n\r\nno colon line\r\n\r\nA/B C: x: y";
  // An empty OS text gives a section with no pairs in each format.
  m.info.os = "";
  const std::string txt = WriteTextReport(m);
  // The text format collapses the blank lines but keeps the colon-less line; the empty OS text
  // leaves only blank lines under its header.
  EXPECT_NE(txt.find("--- HW Information ---\r\nCPU Name: Intel(R) Core(TM) \"i7\" <8700>\r\nno colon line\r\n"
                     "A/B C: x: y\r\n\r\n--- OS Information ---\r\n\r\n\r\n--- SUMMARY ---"),
            std::string::npos)
      << txt;
  const std::string csv = WriteCsvReport(m);
  // Key and value are each a quoted cell, with the value's quotes doubled.
  EXPECT_TRUE(HasLine(csv, "HW Information,\"CPU Name\",\"Intel(R) Core(TM) \"\"i7\"\" <8700>\""));
  // Only the first colon splits, so "x: y" stays whole as the value.
  EXPECT_TRUE(HasLine(csv, "HW Information,\"A/B C\",\"x: y\""));
  const std::string json = WriteJsonReport(m);
  // JSON keys are normalized (a_b_c), and the empty OS text still gives an object, opened and
  // closed on two lines.
  EXPECT_NE(json.find("  \"hw_info\": {\r\n    \"cpu_name\": \"Intel(R) Core(TM) \\\"i7\\\" <8700>\",\r\n"
                      "    \"a_b_c\": \"x: y\"\r\n  },\r\n  \"os_info\": {\r\n  },\r\n"),
            std::string::npos)
      << json;
  const std::string xml = WriteXmlReport(m);
  // The normalized key becomes the element name; the value is escaped.
  EXPECT_TRUE(HasLine(xml, "    <cpu_name>Intel(R) Core(TM) &quot;i7&quot; &lt;8700&gt;</cpu_name>"));
  EXPECT_TRUE(HasLine(xml, "    <a_b_c>x: y</a_b_c>"));
  const std::string html = WriteHtmlReport(m);
  // HTML keeps the colon-less line inside pre and bolds only the keys.
  EXPECT_NE(html.find("<pre><strong>CPU Name:</strong> Intel(R) Core(TM) &quot;i7&quot; &lt;8700&gt;\r\n"
                      "no colon line\r\n<strong>A/B C:</strong> x: y</pre>"),
            std::string::npos)
      << html;
}

}  // namespace
}  // namespace runvane::reports
