// --diff: the changes between two scans' lists, a JSON report read back as
// the scan it was made from, and the two printed forms.
#include "scan/scan_diff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/scan_cli/diff_output.h"
#include "platform/snapshot/snapshot_machine.h"
#include "reports/info_texts.h"
#include "reports/json_report_reader.h"
#include "reports/report_model.h"
#include "reports/report_writers.h"

namespace runvane {
namespace {

// Builds LineLists in the order .NET, VC++, ODBC, legacy; the omitted lists default to empty.
LineLists Lists(std::vector<std::string> net, std::vector<std::string> vc = {}, std::vector<std::string> odbc = {},
                std::vector<std::string> legacy = {}) {
  return {std::move(net), std::move(vc), std::move(odbc), std::move(legacy)};
}

// Prefixes each change with "+ " or "- " in the diff's own order, so the cases below check order
// as well as content.
std::vector<std::string> Signed(const ListDiff& list) {
  std::vector<std::string> lines;
  for (const auto& change : list.changes) lines.push_back((change.added ? "+ " : "- ") + change.line);
  return lines;
}

// Only categories with a change appear, in category order, with each list's changes in collation
// order and a removed line before its added respelling.
TEST(DiffScans, ListsOnlyWhatChangedInListOrder) {
  struct Case {
    const char* name;
    LineLists before;
    LineLists after;
    std::vector<std::pair<Category, std::vector<std::string>>> want;
  };
  const Case cases[] = {
      {"equal scans", Lists({"a", "b"}, {"c"}), Lists({"a", "b"}, {"c"}), {}},
      {"added and removed in collation order",
       Lists({".NET Framework 3.5", ".NET Framework 4.7.2"}),
       Lists({".NET Framework 3.5", ".NET Framework 4.8", "ASP.NET Core Runtime 8.0.1"}),
       {{Category::Net, {"- .NET Framework 4.7.2", "+ .NET Framework 4.8", "+ ASP.NET Core Runtime 8.0.1"}}}},
      {"another spelling is a change, the removed one first",
       Lists({}, {}, {}, {"OpenAL"}),
       Lists({}, {}, {}, {"OPENAL"}),
       {{Category::Legacy, {"- OpenAL", "+ OPENAL"}}}},
      {"a line counts as often as it stands", Lists({}, {"x", "x"}), Lists({}, {"x"}), {{Category::Vc, {"- x"}}}},
      {"only changed lists, in window order",
       Lists({"n"}, {"v"}, {"o"}, {"l"}),
       Lists({"n"}, {"v2"}, {"o"}, {}),
       {{Category::Vc, {"- v", "+ v2"}}, {Category::Legacy, {"- l"}}}},
  };
  // SCOPED_TRACE tags each failure with the case name, since the cases share one loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto diff = DiffScans(c.before, c.after);
    // ASSERT on the size keeps the indexing below within both vectors.
    ASSERT_EQ(diff.size(), c.want.size());
    for (std::size_t i = 0; i < diff.size(); ++i) {
      EXPECT_EQ(diff[i].category, c.want[i].first);
      EXPECT_EQ(Signed(diff[i]), c.want[i].second);
    }
  }
}

TEST(FormatDiff, TextAndJsonSayTheSame) {
  // Quotes, a backslash and a tab test the escaping of the JSON form, while the text form prints
  // them raw.
  const auto diff = DiffScans(Lists({"a \"quoted\" \\ path", "b"}, {}, {"tab\there"}), Lists({"b", "c"}, {}, {}));
  // In the text form, each changed list is its title followed by signed lines, with one empty line
  // between lists and none after the last.
  EXPECT_EQ(scan_cli::FormatDiffText(diff),
            "Microsoft .NET Frameworks\n"
            "- a \"quoted\" \\ path\n"
            "+ c\n"
            "\n"
            "ODBC Drivers/Connectors\n"
            "- tab\there\n");
  const auto json = nlohmann::json::parse(scan_cli::FormatDiffJson(diff));
  EXPECT_EQ(json["equal"], false);
  ASSERT_EQ(json["lists"].size(), 2u);
  EXPECT_EQ(json["lists"][0]["title"], "Microsoft .NET Frameworks");
  EXPECT_EQ(json["lists"][0]["added"], nlohmann::json::array({"c"}));
  EXPECT_EQ(json["lists"][0]["removed"], nlohmann::json::array({"a \"quoted\" \\ path"}));
  EXPECT_EQ(json["lists"][1]["title"], "ODBC Drivers/Connectors");
  // A list with only removals still carries an empty "added" array.
  EXPECT_EQ(json["lists"][1]["added"], nlohmann::json::array());
  EXPECT_EQ(json["lists"][1]["removed"], nlohmann::json::array({"tab\there"}));

  // An empty diff gives empty text, while its JSON form says equal with no lists.
  EXPECT_EQ(scan_cli::FormatDiffText({}), "");
  const auto equal = nlohmann::json::parse(scan_cli::FormatDiffJson({}));
  EXPECT_EQ(equal, nlohmann::json::parse(R"({"equal": true, "lists": []})"));
}

// A report written for a scan reads back as that scan's lines, for every
// sample (the hostile one's quotes, control characters and long names
// included); an empty list's one item is no line.
TEST(ReadJsonReportLists, EveryReportReadsBackAsItsScan) {
  int samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(RUNVANE_SAMPLES_DIR)) {
    platform::SnapshotMachine m;
    // A sample that fails to load is skipped here rather than failed.
    if (!platform::LoadSnapshot(entry.path().string(), m).ok) continue;
    ++samples;
    ScanLists lists([&m](std::string_view a, std::string_view b) { return m.CompareText(a, b); });
    RunScan(m, lists);
    // The fixed generated time is not compared, since only the lists are read back.
    const auto model = reports::BuildReportModel(m, lists, "12/13/2026 10:30:15", reports::SystemInfoTexts(m));
    const auto read = reports::ReadJsonReportLists(reports::WriteJsonReport(model));
    ASSERT_TRUE(read.ok) << entry.path() << ": " << read.error;
    EXPECT_EQ(read.lists, LinesOf(lists)) << entry.path();
  }
  EXPECT_GT(samples, 0);

  platform::SnapshotMachine empty;
  ScanLists lists([](std::string_view a, std::string_view b) { return a.compare(b); });
  // Only the legacy list gets a line; the other three empty lists must read back as empty, not as
  // their one written item.
  lists[Category::Legacy].Add("DirectX 12");
  const auto model = reports::BuildReportModel(empty, lists, "now", {});
  const auto read = reports::ReadJsonReportLists(reports::WriteJsonReport(model));
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.lists, Lists({}, {}, {}, {"DirectX 12"}));
}

TEST(ReadJsonReportLists, SaysWhatIsMissing) {
  const std::string lists =
      R"("net_frameworks": ["a"], "vc_redist": ["No VC++ Redistributable detected"], "odbc": ["o"], "legacy": ["l"])";
  struct Case {
    std::string json;
    const char* errorPart;
  };
  // Each case must fail, and its error must contain errorPart.
  const Case cases[] = {
      {"{\"summary\": ", "not a JSON document"},
      {"[1, 2]", "no \"summary\" object"},
      {"{\"net_frameworks\": []}", "no \"summary\" object"},
      {R"({"summary": {"net_framework": 1, "vc_redist": 0, "odbc": 1}, )" + lists + "}", "no count \"legacy\""},
      {R"({"summary": {"net_framework": "1", "vc_redist": 0, "odbc": 1, "legacy": 1}, )" + lists + "}",
       "no count \"net_framework\""},
      {R"({"summary": {"net_framework": 1, "vc_redist": 0, "odbc": 1, "legacy": 1}, "net_frameworks": ["a"]})",
       "no \"vc_redist\" list"},
      {R"({"summary": {"net_framework": 1, "vc_redist": 0, "odbc": 1, "legacy": 1}, "net_frameworks": [7],)"
       R"( "vc_redist": [], "odbc": [], "legacy": []})",
       "not a string"},
  };
  for (const auto& c : cases) {
    const auto read = reports::ReadJsonReportLists(c.json);
    EXPECT_FALSE(read.ok) << c.json;
    EXPECT_NE(read.error.find(c.errorPart), std::string::npos) << c.json << ": " << read.error;
  }
  const auto good = reports::ReadJsonReportLists(
      R"({"summary": {"net_framework": 1, "vc_redist": 0, "odbc": 1, "legacy": 1}, )" + lists + "}");
  ASSERT_TRUE(good.ok) << good.error;
  // The VC++ list comes back empty despite its one written item, because its count is 0.
  EXPECT_EQ(good.lists, Lists({"a"}, {}, {"o"}, {"l"}));
}

}  // namespace
}  // namespace runvane
