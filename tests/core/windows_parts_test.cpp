// The table of Windows' own parts is data: every row well formed (a lower-case
// name of the right kind, a Windows version there was), each group in
// version order and names ordered within it, no name twice.
#include "needs/windows_parts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace runvane::needs {
namespace {

const std::set<WindowsVersion> kReleases = {{5, 0}, {5, 1}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {10, 0}};

void CheckRows(std::span<const WindowsPartRow> rows, bool apiSets) {
  ASSERT_FALSE(rows.empty());
  std::set<std::string> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string name = rows[i].name;
    SCOPED_TRACE(name);
    EXPECT_TRUE(seen.insert(name).second) << "twice";
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_.-"), std::string::npos);
    EXPECT_TRUE(name.ends_with(".dll") || (!apiSets && name.ends_with(".drv")));
    EXPECT_EQ(IsApiSetName(name), apiSets);
    if (apiSets) {
      // "...-l1-2-0.dll": the contract's level and revision.
      const std::string tail = name.substr(name.size() - 11);
      EXPECT_TRUE(tail[0] == '-' && tail[1] == 'l' && tail[3] == '-' && tail[5] == '-') << tail;
    }
    EXPECT_TRUE(kReleases.count(rows[i].since)) << rows[i].since.major << "." << rows[i].since.minor;
    if (i == 0) continue;
    EXPECT_LE(rows[i - 1].since, rows[i].since) << "out of version order";
    if (rows[i - 1].since == rows[i].since) {
      EXPECT_LT(std::string(rows[i - 1].name), name) << "out of name order";
    }
  }
}

TEST(WindowsParts, RowsAreWellFormedAndOrdered) {
  CheckRows(WindowsDllRows(), false);
  CheckRows(ApiSetRows(), true);
}

TEST(WindowsParts, LookUpIgnoresCaseAndKnowsOnlyWindowsOwn) {
  EXPECT_EQ(WindowsDllSince("KERNEL32.dll"), (WindowsVersion{5, 0}));
  EXPECT_EQ(ApiSetSince("API-MS-Win-Core-Synch-l1-2-0.dll"), (WindowsVersion{6, 2}));
  EXPECT_EQ(WindowsDllSince("bink2w32.dll"), std::nullopt);
  EXPECT_EQ(ApiSetSince("api-ms-win-core-synch-l1-2-9.dll"), std::nullopt);
  EXPECT_FALSE(IsApiSetName("api-ms-win-crt-runtime-l1-1-0.dll"));  // the Universal C runtime's files
  EXPECT_TRUE(IsApiSetName("ext-ms-win-ntuser-window-l1-1-0.dll"));
}

}  // namespace
}  // namespace runvane::needs
