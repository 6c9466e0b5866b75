// Version text, version predicates and folder texts.
#include <gtest/gtest.h>

#include "platform/os_version.h"
#include "platform/paths.h"
#include "platform/snapshot/snapshot_machine.h"

namespace runvane::platform {
namespace {

// Each row pins the version text and every predicate for one major.minor.build, with the 1/0
// columns in the field order of Case. The pair 10.0.21999 and 10.0.22000 places the Win10/Win11
// split at build 22000 within the same 10.0. No row is 6.2, so the win8 column is 0 in every row.
// An empty version gives "Unknown" and makes every predicate false.
TEST(OsVersion, PredicatesFollowMajorMinorAndBuild) {
  struct Case {
    std::optional<OsVersionInfo> v;
    const char* text;
    bool win2000, xp, win81, win8, win10, win11, vistaOrLater, win7OrLater, win8OrLater, win10OrLater, win11OrLater;
  };
  const Case cases[] = {
      {OsVersionInfo{5, 0, 2195}, "5.0.2195", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {OsVersionInfo{5, 1, 2600}, "5.1.2600", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {OsVersionInfo{6, 1, 7601}, "6.1.7601", 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0},
      {OsVersionInfo{6, 3, 9600}, "6.3.9600", 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0},
      {OsVersionInfo{10, 0, 19045}, "10.0.19045", 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0},
      {OsVersionInfo{10, 0, 21999}, "10.0.21999", 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0},
      {OsVersionInfo{10, 0, 22000}, "10.0.22000", 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
      {std::nullopt, "Unknown", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // A fresh machine per row, so no version set by an earlier row is seen.
    SnapshotMachine m;
    m.SetOsVersion(c.v);
    // Names the row in any failure below.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GetOsVersionString(m), c.text);
    EXPECT_EQ(IsWin2000(m), c.win2000);
    EXPECT_EQ(IsWinXp(m), c.xp);
    EXPECT_EQ(IsWin81(m), c.win81);
    EXPECT_EQ(IsWin8(m), c.win8);
    EXPECT_EQ(IsWin10(m), c.win10);
    EXPECT_EQ(IsWin11(m), c.win11);
    EXPECT_EQ(IsVistaOrLater(m), c.vistaOrLater);
    EXPECT_EQ(IsWin7OrLater(m), c.win7OrLater);
    EXPECT_EQ(IsWin8OrLater(m), c.win8OrLater);
    EXPECT_EQ(IsWin10OrLater(m), c.win10OrLater);
    EXPECT_EQ(IsWin11OrLater(m), c.win11OrLater);
  }
}

// Only the major.minor part is read, as a decimal: "4.90.3000" gives 4.9 because 4.90 and 4.9 are
// the same number. Text without leading digits, and empty text, give 0.0.
TEST(OsVersion, LeadingVersionNumber) {
  EXPECT_DOUBLE_EQ(LeadingVersionNumber("5.1.2600"), 5.1);
  EXPECT_DOUBLE_EQ(LeadingVersionNumber("10.0.19045"), 10.0);
  EXPECT_DOUBLE_EQ(LeadingVersionNumber("5.0.2195"), 5.0);
  EXPECT_DOUBLE_EQ(LeadingVersionNumber("4.90.3000"), 4.9);
  EXPECT_DOUBLE_EQ(LeadingVersionNumber("Unknown"), 0.0);
  EXPECT_DOUBLE_EQ(LeadingVersionNumber(""), 0.0);
}

// AddBackslash appends one backslash only when the text does not already end in one, and empty
// text becomes a lone backslash.
TEST(Paths, FoldersEndInOneBackslash) {
  EXPECT_EQ(AddBackslash("C:\\Windows"), "C:\\Windows\\");
  EXPECT_EQ(AddBackslash("C:\\Windows\\"), "C:\\Windows\\");
  EXPECT_EQ(AddBackslash(""), "\\");

  SnapshotMachine m;
  m.SetWindowsDirectory("C:\\Windows");
  // Under WOW64 the native folder is reached through SysNative, and otherwise through System32.
  m.SetWow64(true);
  EXPECT_EQ(GetNativeSystemDir(m), "C:\\Windows\\SysNative\\");
  m.SetWow64(false);
  EXPECT_EQ(GetNativeSystemDir(m), "C:\\Windows\\System32\\");
  m.SetShellFolder(ShellFolder::Desktop, "C:\\Users\\Ann\\Desktop");
  EXPECT_EQ(GetDesktopDir(m), "C:\\Users\\Ann\\Desktop\\");
  // The expected texts differ in case: GetSystemDir gives "system32", while GetNativeSystemDir
  // without WOW64 gives "System32".
  EXPECT_EQ(GetSystemDir(m), "C:\\Windows\\system32\\");
  // Even an empty Windows directory yields a folder text ending in one backslash.
  m.SetWindowsDirectory("");
  EXPECT_EQ(GetWindowsDir(m), "\\");
}

}  // namespace
}  // namespace runvane::platform
