// The result lists' own commands: the context menu's table, the clipboard
// text of Copy and Copy All Lists, and the evidence box, against the sample
// machine and the texts runvane-scan prints for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/features.h"
#include "app/list_menu.h"
#include "common/text.h"
#include "fake_window.h"
#include "tests/support/test_files.h"

namespace runvane {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;
using testing::SampleWindow;

// The lines runvane-scan --explain prints under `line` (golden file), without
// their four leading spaces.
std::vector<std::string> ExplainedInGolden(const std::string& sample, const std::string& line) {
  // The golden file is "explain-<sample>.txt" in RUNVANE_GOLDEN_DIR. An unindented line is a
  // listed line, and the four-space lines after it are its evidence.
  std::istringstream in(ReadFile(fs::path(RUNVANE_GOLDEN_DIR) / ("explain-" + sample + ".txt")));
  std::vector<std::string> found;
  bool under = false;
  for (std::string l; std::getline(in, l);) {
    // rfind with a start position of 0 only tests whether the line begins with four spaces, so
    // indented lines are told apart from headings here.
    if (l.rfind("    ", 0) == 0) {
      if (under) found.push_back(l.substr(4));
    } else {
      // The first heading after the collected block ends the search. If the line is never found,
      // or has no indented lines, the result is empty.
      if (under) break;
      under = l == line;
    }
  }
  return found;
}

// The captions must come back in menu order. ListMenuCommandId(i) must decode through
// ListMenuActionFor to exactly items[i].action, so the ids and the table cannot drift apart.
TEST(ListMenu, ItemsInMenuOrderWithTheirCommandIds) {
  const auto& items = ListMenuItems();
  std::vector<std::string> captions;
  for (const auto& item : items) captions.emplace_back(item.caption);
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Copy", "Copy All Lists", "Search the Web", "Where Does This Come From?"}));
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const auto action = ListMenuActionFor(ListMenuCommandId(i));
    ASSERT_TRUE(action.has_value()) << i;
    EXPECT_EQ(*action, items[static_cast<std::size_t>(i)].action) << i;
  }
  // Neighbouring ids, the menu bar's among them, are no list commands.
  EXPECT_FALSE(ListMenuActionFor(kListMenuBase - 1));
  EXPECT_FALSE(ListMenuActionFor(ListMenuCommandId(static_cast<int>(items.size()))));
  EXPECT_FALSE(ListMenuActionFor(kCmdRescan));
  // DecodeCommandId does not accept a list menu id as valid, so the two decoders do not claim each
  // other's ids.
  EXPECT_FALSE(DecodeCommandId(ListMenuCommandId(0)).valid);
}

// CopyLine puts the text on the clipboard exactly as given, spaces included. An empty line makes
// no clipboard call at all.
TEST(ListCommands, CopyPutsTheLineAsItStands) {
  testing::FakeWindow w;
  features::CopyLine(w.context, " .NET Framework 4.8 ");
  features::CopyLine(w.context, "");  // no line selected: the clipboard stays
  EXPECT_EQ(w.desktop.clipboard, (std::vector<std::string>{" .NET Framework 4.8 "}));
  // " .NET Framework 4.8 " is 20 bytes, and the single recorded call shows that the empty copy did
  // nothing.
  EXPECT_EQ(w.desktop.calls, (std::vector<std::string>{"SetClipboard(20 bytes)"}));
}

// For each sample machine, Copy All Lists must equal that sample's expected.txt with every "\n"
// turned into "\r\n". For example, "a\nb\n" becomes "a\r\nb\r\n".
TEST(ListCommands, CopyAllListsIsWhatRunvaneScanPrintsWithCrLf) {
  for (const std::string sample : {"win10-x64", "win7-x86", "hostile-x64"}) {
    SampleWindow w(sample);
    ASSERT_TRUE(w.loaded) << sample;
    features::CopyAllLists(w.context);
    ASSERT_EQ(w.desktop.clipboard.size(), 1u) << sample;
    const std::string expected = ReadFile(fs::path(RUNVANE_SAMPLES_DIR) / sample / "expected.txt");
    // An empty expected file would make the comparison meaningless, so it stops this sample's
    // check here.
    ASSERT_FALSE(expected.empty()) << sample;
    EXPECT_EQ(w.desktop.clipboard[0], ReplaceAll(expected, "\n", "\r\n")) << sample;
  }
}

// The list argument is the list's position: 0 for .NET, 2 for ODBC drivers and 3 for uninstall
// entries, as these cases use them.
TEST(ListCommands, EvidenceBoxShowsWhatExplainPrintsForTheLine) {
  const struct {
    const char* name;
    std::size_t list;
    std::string line;
  } cases[] = {
      {"odbc driver", 2, "Microsoft Access Text Driver (x64)"},
      {"uninstall entry", 3, "Eclipse Temurin JDK with Hotspot 17.0.9+9"},
      {".NET framework", 0, ".NET Framework 4.8"},
  };
  SampleWindow w("win10-x64");
  ASSERT_TRUE(w.loaded);
  for (const auto& c : cases) {
    // The boxes are cleared for each case, so the size check below sees only the box for this
    // line.
    w.desktop.boxes.clear();
    features::ShowLineEvidence(w.context, c.list, c.line);
    ASSERT_EQ(w.desktop.boxes.size(), 1u) << c.name;
    const auto& box = w.desktop.boxes[0];
    EXPECT_EQ(box.title, "Where Does This Come From?") << c.name;
    EXPECT_EQ(box.icon, desktop::MessageIcon::Information) << c.name;
    const std::vector<std::string> golden = ExplainedInGolden("win10-x64", c.line);
    ASSERT_FALSE(golden.empty()) << c.name;
    // The box text is the line, then CRLF, then each evidence line preceded by CRLF. This leaves
    // one blank line between the line and its evidence, as in "L\r\n\r\nfrom1\r\nfrom2".
    std::string want = c.line + "\r\n";
    for (const auto& from : golden) want += "\r\n" + from;
    EXPECT_EQ(box.text, want) << c.name;
  }
}

// An empty line or an out-of-range list index (7) shows no box. A line added without evidence
// still gets a box that says no record was kept.
TEST(ListCommands, EvidenceOfNoLineShowsNothingAndAnUnrecordedLineSaysSo) {
  testing::FakeWindow w;
  w.lists[Category::Odbc].Add("SQL Server (x86)");  // added without evidence
  features::ShowLineEvidence(w.context, 2, "");
  features::ShowLineEvidence(w.context, 7, "SQL Server (x86)");  // no such list
  EXPECT_TRUE(w.desktop.boxes.empty());
  features::ShowLineEvidence(w.context, 2, "SQL Server (x86)");
  ASSERT_EQ(w.desktop.boxes.size(), 1u);
  EXPECT_EQ(w.desktop.boxes[0].text, "SQL Server (x86)\r\n\r\nNo record was kept of where this line came from.");
}

}  // namespace
}  // namespace runvane
