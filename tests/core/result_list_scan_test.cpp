// The sorted result lists, duplicate removal and the summary line.
#include <gtest/gtest.h>

#include "common/collation.h"
#include "detect_fixture.h"
#include "platform/snapshot/snapshot_machine.h"
#include "scan/scan.h"

namespace runvane {
namespace {

// Lists in this file are ordered by CompareLikeWindows.
ResultList NewList() { return ResultList(CompareLikeWindows); }

std::vector<std::string> LinesOf(const ResultList& list) { return list.Lines(); }

TEST(ResultList, KeepsLinesSortedWhateverTheAddOrder) {
  auto list = NewList();
  // Insertion keeps the order at all times: case is ignored, and equal lines ("beta", "Beta") stay
  // in the order they were added.
  for (const char* line : {"beta", "Alpha", "gamma", "alpha 2", "Beta"}) list.Add(line);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"Alpha", "alpha 2", "beta", "Beta", "gamma"}));
  list.RemoveAt(0);
  EXPECT_EQ(list.Item(0), "alpha 2");
  list.Add("aardvark");
  EXPECT_EQ(list.Item(0), "aardvark");
  EXPECT_EQ(list.Count(), 5);
  // An index past the end gives an empty string.
  EXPECT_EQ(list.Item(99), "");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// Here lines equal apart from case and surrounding spaces form one group, even when not adjacent
// (the leading-space line sorts first); the one kept is the latest in list order, with its own
// spelling.
TEST(RemoveDuplicates, KeepsTheLowestOfEachGroupWithItsOwnSpelling) {
  auto list = NewList();
  for (const char* line : {"SQLite3 ODBC Driver", "SQLITE3 ODBC DRIVER", " SQLite3 ODBC Driver", "Other", "other "}) {
    list.Add(line);
  }
  // Sorted: " SQLite3 ODBC Driver", "Other", "other ", "SQLite3 ODBC Driver", "SQLITE3 ODBC DRIVER"
  // (equal lines keep the order they came in).
  ASSERT_EQ(list.Item(4), "SQLITE3 ODBC DRIVER");
  RemoveDuplicates(list);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"other ", "SQLITE3 ODBC DRIVER"}));
}

TEST(RemoveDuplicates, LeavesDistinctLinesAlone) {
  auto list = NewList();
  // An inner space counts, so "a b" and "ab" both stay.
  for (const char* line : {"a", "b", "a b", "ab"}) list.Add(line);
  RemoveDuplicates(list);
  EXPECT_EQ(list.Count(), 4);
}

TEST(RunScan, SummaryCountsLinesAfterDuplicatesGo) {
  using namespace detect::testing;
  platform::SnapshotMachine m;
  // The same name under both uninstall roots must end as one line.
  AddUninstall(m, kHklm, detect::kUninstallRoot, "A", "Microsoft .NET Runtime - 6.0.25 (x64)");
  AddUninstall(m, kHklm, detect::kUninstallRoot32, "A", "Microsoft .NET Runtime - 6.0.25 (x64)");
  AddUninstall(m, kHklm, detect::kUninstallRoot32, "B", "Microsoft .NET Framework 4.8.1");
  ScanLists lists(CompareLikeWindows);
  // RunScan clears the lists first, so this stale line leaves no trace (0 ODBC drivers).
  lists[Category::Odbc].Add("stale line from an earlier scan");
  RunScan(m, lists);
  // The runtime's name is shortened to ".NET Runtime" with its version and architecture, and the
  // two copies are merged.
  EXPECT_EQ(LinesOf(lists[Category::Net]),
            (std::vector<std::string>{".NET Framework 4.8.1", ".NET Runtime 6.0.25 (x64)"}));
  // The legacy list always holds its one DirectX line ("DirectX (Unknown)" here).
  EXPECT_EQ(SummaryLine(lists),
            "Ready - Found 2 .NET Frameworks, 0 VC++ Redistributables, 0 ODBC Drivers and 1 Legacy components.");
  // Running the scan twice on the same lists gives the same lines, not doubled ones.
  RunScan(m, lists);  // a rescan of the same machine gives the same lists
  EXPECT_EQ(LinesOf(lists[Category::Net]),
            (std::vector<std::string>{".NET Framework 4.8.1", ".NET Runtime 6.0.25 (x64)"}));
}

TEST(Collation, OrdersAsTheUserLocaleDoes) {
  // Each line sorts before the next, as CompareStringW orders them.
  const std::vector<std::string> ordered = {" lead",
                                            "!bang",
                                            "(paren",
                                            ".NET Framework 4.8",
                                            ".NET Runtime 8.0.1",
                                            "[bracket",
                                            "~tilde",
                                            "+plus",
                                            "=equals",
                                            "0zero",
                                            "A1",
                                            "A10",
                                            "ab",
                                            "a'b",
                                            "a-b",
                                            "aBb",
                                            "Caf\xC3\xA9",
                                            "Cafe2",
                                            "coop",
                                            "co-op",
                                            "KLite",
                                            "K-Lite",
                                            "Visual C++ 2015 (x64)",
                                            "Visual C++ 2015-2022 (x64)"};
  // Each adjacent pair must be strictly ordered both ways: punctuation before digits before
  // letters, "A1" before "A10", and hyphens and apostrophes weigh less than letters ("coop" before
  // "co-op").
  for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_LT(CompareLikeWindows(ordered[i], ordered[i + 1]), 0) << ordered[i] << " < " << ordered[i + 1];
    EXPECT_GT(CompareLikeWindows(ordered[i + 1], ordered[i]), 0) << ordered[i + 1] << " > " << ordered[i];
  }
  // Case alone never separates two lines.
  EXPECT_EQ(CompareLikeWindows("SQLite3 ODBC", "SQLITE3 odbc"), 0);
  // Case differences in accented letters are ignored too.
  EXPECT_EQ(CompareLikeWindows("\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89"), 0);
}

}  // namespace
}  // namespace runvane
