// The legacy catalogue: the name clean-up step by step, first-match-wins in
// the catalogue, the Java and Unity exclusions, the PhysX component mark, and
// which uninstall views each kind of Windows reads.
#include "detect/legacy.h"

#include <gtest/gtest.h>

#include "detect_fixture.h"
#include "tests/support/name_case.h"

namespace runvane::detect {
namespace {

using namespace testing;
using runvane::testing::NameCase;

// Each case gives an input name, the string CleanLegacyName must return, and a reason that appears
// in the failure message. Together they fix the order of the clean-up steps. For example, "Java 8
// Update 391 (64-bit)" has its mark rewritten to "(x64)", and then that group is removed, which
// leaves "Java 8 Update 391".
TEST(CleanLegacyName, ExamplesAndEachStep) {
  // The parenthesis cases define what counts as a group. "A (B (C) D) E" becomes "A D) E", so a
  // group runs from a '(' to the first ')' after it, not to its matching one. "A) B (64-bit)"
  // keeps every group once a ')' comes before the first '('. A '(' that is never closed stays. The
  // trailing-dash and trailing-colon cases remove at most one such character, and only at the end.
  const NameCase cases[] = {
      {"64-bit mark becomes (x64), then the group goes", "Java 8 Update 391 (64-bit)", "Java 8 Update 391"},
      {"System Software and NVIDIA", "NVIDIA PhysX System Software 9.21.0713", "nVIDIA PhysX 9.21.0713"},
      {"Redistributable and the group", "Microsoft Visual J# 2.0 Redistributable Package - SE (x64)",
       "Microsoft Visual J# 2.0 Package - SE"},
      {"inner dash stays", "Microsoft Windows Desktop Runtime - 6.0.25 (x64)",
       "Microsoft Windows Desktop Runtime - 6.0.25"},
      {"unchanged", "K-Lite Mega Codec Pack 17.9.3", "K-Lite Mega Codec Pack 17.9.3"},
      {"Redistributable at the end", "Games for Windows - LIVE Redistributable", "Games for Windows - LIVE"},
      {"remove only", "Bonjour (remove only)", "Bonjour"},
      // The blanks are squeezed first, so " (remove only)" is then found.
      {"squeeze runs before remove only", "Bonjour  (remove only)", "Bonjour"},
      {"32-bit mark", "Adobe AIR (32-bit)", "Adobe AIR"},
      {"registered sign becomes a blank", "Apple\u00AE QuickTime\u00AE7", "Apple QuickTime 7"},
      {"(TM)", "Windows(TM) Installer 3.1", "Windows Installer 3.1"},
      {"V1", "AngelPotion Definitive V1", "AngelPotion Definitive"},
      {"final uninstall", "Adobe Shockwave Player 12.3 final uninstall", "Adobe Shockwave Player 12.3"},
      {"Redist", "UE4 Prerequisites Redist", "UE4 Prerequisites"},
      // " Redistributable" goes before " Redist" could leave "ributable".
      {"Redistributable before Redist", "OpenAL Redistributable", "OpenAL"},
      {"replacements are case-sensitive", "nvidia PhysX system software Redistributable x",
       "nvidia PhysX system software x"},
      {"every occurrence", "NVIDIA NVIDIA", "nVIDIA nVIDIA"},
      {"final squeeze repeats", "Java   8    Update", "Java 8 Update"},
      {"nested parentheses", "A (B (C) D) E", "A D) E"},
      {"')' before '(' keeps all", "A) B (64-bit)", "A) B (x64)"},
      {"groups go left to right", "Xvid (1.3) Codec (2023) (x86)", "Xvid Codec"},
      {"a lone '(' stays", "DivX (Plus", "DivX (Plus"},
      {"trailing dash", "Microsoft Visual J# 2.0 - (x64)", "Microsoft Visual J# 2.0"},
      {"trailing colon", "Legacy Update:", "Legacy Update"},
      {"only one of two dashes", "LAV Filters --", "LAV Filters -"},
      {"dash then colon: one only", "LAV Filters - :", "LAV Filters -"},
      {"leading dash stays", "- Xvid", "- Xvid"},
      {"nothing left", "(x64)", ""},
      {"empty", "", ""},
  };
  // EXPECT_EQ does not stop the loop, so every case is checked and reported even after an earlier
  // one fails.
  for (const auto& c : cases) EXPECT_EQ(CleanLegacyName(c.name), c.want) << c.why << ": " << c.name;
}

// LegacyCatalogRow returns a 1-based row number in the catalogue table, or 0 when no row matches.
// It stops at the first row in table order that matches, ignoring case. So "Microsoft VM for Java"
// stops at row 1, and "K-Lite Mega Codec Pack" reaches row 51 because row 50's text does not occur
// in it.
TEST(LegacyCatalogRow, FirstRowInTableOrderWins) {
  // The Unity row is not reached for "Combined Community Codec Pack 2015", because row 40 matches
  // first. The empty name matches no row and gives 0.
  const std::pair<const char*, int> cases[] = {
      {"Java 8 Update 391 (64-bit)", 1},
      {"Microsoft VM for Java", 1},  // row 12 never gets its turn
      {"J2SE Runtime Environment 5.0 Update 22", 2},
      {"Eclipse Temurin JRE with Hotspot 17.0.9+9 (x64)", 3},
      {"Microsoft Build of OpenJDK with Hotspot 17.0.9+8 (x64)", 5},
      {"Microsoft Edge WebView2 Runtime", 9},
      {"games for windows - live redistributable", 25},  // case ignored
      {"K-Lite Codec Pack 17.9.3 Full", 50},
      {"K-Lite Mega Codec Pack 17.9.3", 51},       // row 50 does not occur in it
      {"Combined Community Codec Pack 2015", 40},  // "Community" holds "unity"
      {"Windows Live Essentials 2011", 63},
      {"Windows Essentials 2012", 62},
      {"MSXML 4.0 SP3 Parser", 66},
      {"MSXML 6.0 Parser", 67},
      {"7-Zip 23.01 (x64)", 0},
      {"", 0},
  };
  for (const auto& [name, row] : cases) EXPECT_EQ(LegacyCatalogRow(name), row) << name;
}

// LegacyEntryLine takes an uninstall entry's display name and its comments. It returns the line to
// list, or an empty string when the entry is excluded, matches no catalogue row, or cleans down to
// nothing.
TEST(LegacyEntryLine, RulesMarksAndEmptyNames) {
  struct Case {
    const char* why;
    const char* name;
    const char* comments;
    const char* want;
  };
  // The exclusions read the name before clean-up. "Java  Update" with two blanks therefore escapes
  // the "Java Update" exclusion and is still listed after squeezing. The PhysX component mark is
  // matched in the comments, ignoring case, and only with its colon. Without the colon the entry
  // is listed as its cleaned name.
  const Case cases[] = {
      {"Java listed", "Java 8 Update 391 (64-bit)", "", "Java 8 Update 391"},
      {"Java Auto Updater excluded", "Java Auto Updater", "", ""},
      {"Java Update excluded", "Java Update", "", ""},
      {"exclusions ignore case", "JAVA AUTO UPDATER", "", ""},
      // The exclusions read the uncleaned name: two blanks hide "Java Update".
      {"exclusion before clean-up", "Java  Update", "", "Java Update"},
      {"Java rule judges the VM", "Microsoft VM for Java", "", "Microsoft VM for Java"},
      {"Java rule excludes a later keyword too", "Java Update for Adobe AIR", "", ""},
      {"Unity Hub excluded", "Unity Hub 3.5.1", "", ""},
      {"Unity Editor excluded", "Unity Editor 2022.3.10f1", "", ""},
      {"Unity itself listed", "Unity 2022.3.10f1 (64-bit)", "", "Unity 2022.3.10f1"},
      {"Unity rule lets the codec pack through", "Combined Community Codec Pack 2015", "",
       "Combined Community Codec Pack 2015"},
      {"PhysX component ignored", "NVIDIA PhysX System Software 9.21.0713", "PhysX Driver & Engines: 9.21.0713", ""},
      {"mark ignores case", "NVIDIA PhysX", "physx driver & engines: 9.19", ""},
      {"mark needs its colon", "NVIDIA PhysX System Software 9.21.0713", "PhysX Driver & Engines",
       "nVIDIA PhysX 9.21.0713"},
      {"empty name", "", "", ""},
      {"not in the catalogue", "7-Zip 23.01 (x64)", "", ""},
      {"cleaned to nothing", "(Xvid)", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LegacyEntryLine(c.name, c.comments), c.want) << c.why;
}

// The catalogue lines alone: the DirectX line is always there, "DirectX
// (Unknown)" on these fixtures.
std::vector<std::string> CatalogLines(const platform::SnapshotMachine& m) {
  // Lines runs DetectLegacy against the snapshot machine and collects the lines it produces.
  auto lines = Lines(DetectLegacy, m);
  // Exactly one DirectX line is expected, so a second copy or a missing one fails here rather than
  // in the callers.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "DirectX (Unknown)"), 1);
  // The erase-remove idiom drops the DirectX line, so each test compares only the uninstall
  // catalogue lines.
  lines.erase(std::remove(lines.begin(), lines.end(), "DirectX (Unknown)"), lines.end());
  return lines;
}

// With SetWow64(true) the machine is 64-bit Windows. Each of the four passes (both uninstall roots
// under HKLM and under HKCU) holds one entry, so a missing line shows which pass was skipped.
TEST(DetectLegacy, SixtyFourBitReadsAllFourPasses) {
  platform::SnapshotMachine m;
  m.SetWow64(true);
  AddUninstall(m, kHklm, kUninstallRoot, "a", "Bonjour");
  AddUninstall(m, kHklm, kUninstallRoot32, "b", "Apple Software Update");
  AddUninstall(m, kHkcu, kUninstallRoot, "c", "Unity 2021.3.1f1");
  AddUninstall(m, kHkcu, kUninstallRoot32, "d", "Xvid Video Codec");
  // The expected names go through Sorted, so the comparison depends on the lines coming back in
  // that order.
  EXPECT_EQ(CatalogLines(m), Sorted({"Bonjour", "Apple Software Update", "Unity 2021.3.1f1", "Xvid Video Codec"}));
}

// On 32-bit Windows only the plain uninstall root is read under HKCU. The Xvid entry written under
// the 32-bit root name there must not appear.
TEST(DetectLegacy, ThirtyTwoBitSkipsTheUsersWow6432NodeView) {
  platform::SnapshotMachine m;
  m.SetWow64(false);
  AddUninstall(m, kHklm, kUninstallRoot, "a", "Bonjour");
  AddUninstall(m, kHkcu, kUninstallRoot, "c", "Unity 2021.3.1f1");
  // A key of that name under the user is not a registry view on 32-bit
  // Windows and is not read.
  AddUninstall(m, kHkcu, kUninstallRoot32, "d", "Xvid Video Codec");
  EXPECT_EQ(CatalogLines(m), Sorted({"Bonjour", "Unity 2021.3.1f1"}));
}

// Within one pass, two names that clean to the same line, ignoring case, give one line. The same
// line found in the HKCU pass is listed again, which gives two lines in all. Removing repeats
// across passes is left to the scan run.
TEST(DetectLegacy, OneLinePerPassRepeatsAcrossPassesLeftToTheScanRun) {
  platform::SnapshotMachine m;
  m.SetWow64(true);
  AddUninstall(m, kHklm, kUninstallRoot, "a", "Java 8 Update 391 (64-bit)");
  AddUninstall(m, kHklm, kUninstallRoot, "b", "JAVA 8 UPDATE 391");  // same line, case ignored
  AddUninstall(m, kHkcu, kUninstallRoot, "c", "Java 8 Update 391");
  const auto lines = CatalogLines(m);
  ASSERT_EQ(lines.size(), 2u);
  // EqualsNoCase is used because the test does not fix which spelling of the repeated line is
  // kept.
  EXPECT_TRUE(EqualsNoCase(lines[0], "Java 8 Update 391") && EqualsNoCase(lines[1], "Java 8 Update 391"));
}

// Both roots hold a key named "PhysX" with the same display name, but only the HKLM key has the
// PhysX component comment. That entry is therefore dropped and the HKCU one is listed. This shows
// that the comments are read from the entry's own root, not from any key with that name.
TEST(DetectLegacy, CommentsAreReadUnderTheEntrysOwnRoot) {
  platform::SnapshotMachine m;
  AddUninstall(m, kHklm, kUninstallRoot, "PhysX", "NVIDIA PhysX System Software 9.21.0713");
  m.Registry().SetValue(kHklm, std::string(kUninstallRoot) + "\\PhysX", "Comments", Sz("PhysX Driver & Engines: 9.21"));
  AddUninstall(m, kHkcu, kUninstallRoot, "PhysX", "NVIDIA PhysX System Software 9.21.0713");
  EXPECT_EQ(CatalogLines(m), std::vector<std::string>{"nVIDIA PhysX 9.21.0713"});
}

}  // namespace
}  // namespace runvane::detect
