// --explain: every line names where it came from, duplicates name each of
// their sources, and a scan without evidence is the same scan.
#include "detect/evidence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/collation.h"
#include "detect/odbc.h"
#include "detect_fixture.h"
#include "scan/scan.h"

namespace runvane {
namespace {

using namespace detect::testing;
using detect::DescribeEvidence;
using detect::Evidence;

// Runs the full scan with every category's list set either to keep evidence or not. The lists
// compare lines with the Windows-like collation.
ScanLists Scan(const platform::Machine& m, bool keepEvidence) {
  ScanLists lists(CompareLikeWindows);
  // Evidence keeping is set on every category before the scan runs.
  for (const CategoryInfo& c : Categories()) lists[c.category].KeepEvidence(keepEvidence);
  RunScan(m, lists);
  return lists;
}

// Turns each source the list holds for a line into its text, in the order the list keeps them.
std::vector<std::string> Explained(const ResultList& list, const std::string& line) {
  std::vector<std::string> texts;
  for (const auto& e : list.EvidenceOf(line)) texts.push_back(DescribeEvidence(e));
  return texts;
}

// The root is shortened to HKLM or HKCU, and the view comes from the path: "32-bit" through
// WOW6432Node, "native" otherwise. A trailing backslash is dropped and the value follows " : ". An
// empty value name shows as "(default)". A Key has no value part, a missing value adds "(not
// set)", and a File gives only its path.
TEST(DescribeEvidence, NamesRootViewPathAndValue) {
  struct Case {
    Evidence evidence;
    const char* text;
  };
  const Case cases[] = {
      {Evidence::Value(kHklm, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full\\", "Release"),
       "from HKLM (native view) SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full : Release"},
      {Evidence::Value(kHkcu, "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\A", "DisplayName"),
       "from HKCU (32-bit view) SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\A : DisplayName"},
      {Evidence::Value(kHklm, "SOFTWARE\\Microsoft\\XNA\\Framework\\v4.0", ""),
       "from HKLM (native view) SOFTWARE\\Microsoft\\XNA\\Framework\\v4.0 : (default)"},
      {Evidence::Key(kHklm, "SOFTWARE\\WOW6432Node\\Microsoft\\XNA\\Framework\\v3.1"),
       "from HKLM (32-bit view) SOFTWARE\\WOW6432Node\\Microsoft\\XNA\\Framework\\v3.1"},
      {Evidence::MissingValue(kHklm, "SOFTWARE\\Microsoft\\DirectX", "Version"),
       "from HKLM (native view) SOFTWARE\\Microsoft\\DirectX : Version (not set)"},
      {Evidence::File("C:\\Windows\\SysNative\\d3d12.dll"), "from file C:\\Windows\\SysNative\\d3d12.dll"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeEvidence(c.evidence), c.text);
}

// One source per case: the line it makes and the evidence that line shows.
TEST(ScanEvidence, EachDetectorNamesWhatDecidedTheLine) {
  // Copied into strings so they can be joined into the expected texts.
  const std::string uninstall(detect::kUninstallRoot);
  const std::string uninstall32(detect::kUninstallRoot32);
  struct Case {
    const char* name;
    std::function<void(platform::SnapshotMachine&)> setUp;
    Category category;
    const char* line;
    std::vector<std::string> evidence;
  };
  // Each case sets up one source. It names the category list that must hold the line and the exact
  // evidence texts expected for it.
  const Case cases[] = {
      {"v4 release number",
       [](auto& m) {
         m.Registry().SetValue(kHklm, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", "Release",
                               Dword(528040));
       },
       Category::Net,
       ".NET Framework 4.8",
       {"from HKLM (native view) SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full : Release"}},
      {"classic framework and its service pack",
       [](auto& m) {
         // SP alone, with no Install, still gives the SP line. The evidence names only the SP
         // value.
         m.Registry().SetValue(kHklm, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.5", "SP", Dword(1));
       },
       Category::Net,
       ".NET Framework 3.5 SP1",
       {"from HKLM (native view) SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.5 : SP"}},
      {"shared runtime version value",
       [](auto& m) {
         m.Registry().SetValue(
             kHklm, "SOFTWARE\\dotnet\\Setup\\InstalledVersions\\x64\\sharedfx\\Microsoft.NETCore.App\\8.0.1",
             "Version", Sz("8.0.1"));
       },
       Category::Net,
       ".NET Runtime 8.0.1",
       {"from HKLM (native view) SOFTWARE\\dotnet\\Setup\\InstalledVersions\\x64\\sharedfx\\Microsoft.NETCore.App"
        "\\8.0.1 : Version"}},
      {"shared runtime registered as a value name in the 32-bit view",
       [](auto& m) {
         // wow64 is set, so the 32-bit view is read at all.
         m.SetWow64(true);
         m.Registry().SetValue(
             kHklm, "SOFTWARE\\WOW6432Node\\dotnet\\Setup\\InstalledVersions\\x64\\sharedfx\\Microsoft.NETCore.App",
             "6.0.25", Dword(1));
       },
       Category::Net,
       ".NET Runtime 6.0.25",
       {"from HKLM (32-bit view) SOFTWARE\\WOW6432Node\\dotnet\\Setup\\InstalledVersions\\x64\\sharedfx\\"
        "Microsoft.NETCore.App : 6.0.25"}},
      {"Visual C++ uninstall entry",
       [&](auto& m) { AddUninstall(m, kHklm, uninstall32, "{VC}", "Microsoft Visual C++ 2010  x86 Redistributable"); },
       Category::Vc,
       "Visual C++ 2010 (x86)",
       {"from HKLM (32-bit view) " + uninstall32 + "\\{VC} : DisplayName"}},
      {"C runtime DLL: the first of its files found",
       [](auto& m) {
         // Both DLLs exist, but the evidence names only msvcr71.dll.
         m.AddFile("C:\\Windows\\System32\\msvcp71.dll");
         m.AddFile("C:\\Windows\\System32\\msvcr71.dll");
       },
       Category::Vc,
       "Visual C++ 2003 7.1 (x86)",
       {"from file C:\\Windows\\System32\\msvcr71.dll"}},
      {"ODBC driver list",
       [](auto& m) {
         m.Registry().SetValue(kHklm, std::string(detect::kOdbcDriverList), "SQL Server", Sz("Installed"));
       },
       Category::Odbc,
       "SQL Server (x86)",
       {"from HKLM (native view) SOFTWARE\\ODBC\\ODBCINST.INI\\ODBC Drivers : SQL Server"}},
      {"legacy entry of the user",
       [&](auto& m) { AddUninstall(m, kHkcu, uninstall, "Temurin", "Eclipse Temurin JDK 17"); },
       Category::Legacy,
       "Eclipse Temurin JDK 17",
       {"from HKCU (native view) " + uninstall + "\\Temurin : DisplayName"}},
      {"DirectX from the newest Direct3D DLL",
       [](auto& m) {
         // The DLL is added under System32, yet its evidence names the SysNative path. The
         // registry version set beside it does not appear in the evidence.
         m.SetWow64(true);
         m.AddFile("C:\\Windows\\System32\\d3d11.dll");
         m.Registry().SetValue(kHklm, "SOFTWARE\\Microsoft\\DirectX", "Version", Sz("4.09.00.0904"));
       },
       Category::Legacy,
       "DirectX 11",
       {"from file C:\\Windows\\SysNative\\d3d11.dll"}},
      {"DirectX from the 32-bit view's version",
       [](auto& m) {
         // No wow64 here, yet the 32-bit view's key is read and named.
         m.Registry().SetValue(kHklm, "SOFTWARE\\WOW6432Node\\Microsoft\\DirectX", "Version", Sz("4.09.00.0904"));
       },
       Category::Legacy,
       "DirectX 9.0c",
       {"from HKLM (32-bit view) SOFTWARE\\WOW6432Node\\Microsoft\\DirectX : Version"}},
      {"DirectX with nothing to go by",
       [](auto&) {},
       Category::Legacy,
       "DirectX (Unknown)",
       {"from HKLM (native view) SOFTWARE\\Microsoft\\DirectX : Version (not set)"}},
      {"XNA version from the key's default value",
       [](auto& m) {
         // The default value's text becomes the version shown in the line.
         m.Registry().SetValue(kHklm, "SOFTWARE\\Microsoft\\XNA\\Framework\\v4.0", "", Sz("v4.0 Refresh"));
       },
       Category::Legacy,
       "Microsoft XNA Framework v4.0 Refresh",
       {"from HKLM (native view) SOFTWARE\\Microsoft\\XNA\\Framework\\v4.0 : (default)"}},
      {"XNA version from the key's name",
       [](auto& m) { m.Registry().SetValue(kHklm, "SOFTWARE\\Microsoft\\XNA\\Framework\\v3.1", "Other", Sz("x")); },
       Category::Legacy,
       "Microsoft XNA Framework v3.1",
       {"from HKLM (native view) SOFTWARE\\Microsoft\\XNA\\Framework\\v3.1"}},
      {"XNA from an uninstall entry",
       [&](auto& m) { AddUninstall(m, kHklm, uninstall, "XNA", "Microsoft XNA Framework Redistributable 4.0"); },
       Category::Legacy,
       "Microsoft XNA Framework: Microsoft XNA Framework 4.0",
       {"from HKLM (native view) " + uninstall + "\\XNA : DisplayName"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SnapshotMachine m;
    // File paths in the cases are given under this folder.
    m.SetWindowsDirectory("C:\\Windows");
    c.setUp(m);
    const auto lists = Scan(m, true);
    const auto& list = lists[c.category];
    // ASSERT, so evidence is never compared for a line that is absent. The message prints every
    // line that was found.
    ASSERT_NE(std::find(list.Lines().begin(), list.Lines().end(), c.line), list.Lines().end())
        << "lines: " << ::testing::PrintToString(list.Lines());
    // The whole list is compared, so an extra or reordered source fails the test.
    EXPECT_EQ(Explained(list, c.line), c.evidence);
  }
}

TEST(ScanEvidence, ALineMadeBySeveralEntriesNamesEachInListOrder) {
  const std::string uninstall(detect::kUninstallRoot);
  const std::string uninstall32(detect::kUninstallRoot32);
  platform::SnapshotMachine m;
  m.SetWow64(true);
  // The same runtime in both views, twice in the 32-bit one, once in other
  // letters, and as a registered version value: one line after duplicate
  // removal, with four sources.
  AddUninstall(m, kHklm, uninstall, "A", "Microsoft .NET Runtime - 6.0.25");
  AddUninstall(m, kHklm, uninstall32, "B", "Microsoft .NET RUNTIME - 6.0.25");
  AddUninstall(m, kHklm, uninstall32, "C", "Microsoft .NET Runtime - 6.0.25");  // skipped as a repeat by its pass
  const std::string runtimes = "SOFTWARE\\dotnet\\Setup\\InstalledVersions\\x64\\sharedfx\\Microsoft.NETCore.App";
  // The registered version value gives the same runtime line once more, this time in the native
  // view.
  m.Registry().SetValue(kHklm, runtimes, "6.0.25", Dword(1));
  const auto lists = Scan(m, true);
  const auto& net = lists[Category::Net];
  // Equal under the collation, the lines stand in the order they came; the lowest stays.
  ASSERT_EQ(net.Lines(), (std::vector<std::string>{".NET RUNTIME 6.0.25"}));
  // The sources are not in collation order. The registered value comes first, then A, then the
  // 32-bit entries B and C. C is listed even though its pass skipped it as a repeat.
  EXPECT_EQ(Explained(net, net.Item(0)), (std::vector<std::string>{
                                             "from HKLM (native view) " + runtimes + " : 6.0.25",
                                             "from HKLM (native view) " + uninstall + "\\A : DisplayName",
                                             "from HKLM (32-bit view) " + uninstall32 + "\\B : DisplayName",
                                             "from HKLM (32-bit view) " + uninstall32 + "\\C : DisplayName",
                                         }));
}

// Keeping evidence changes no line: every sample scans to the same lists,
// and every line it shows has at least one source.
TEST(ScanEvidence, SameLinesWithAndWithoutEvidenceForEverySample) {
  // Counts the snapshots that load, so a folder with no usable sample fails the test instead of
  // passing silently.
  int samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(RUNVANE_SAMPLES_DIR)) {
    platform::SnapshotMachine m;
    // Files that do not load as snapshots are skipped.
    if (!platform::LoadSnapshot(entry.path().string(), m).ok) continue;
    ++samples;
    const auto plain = Scan(m, false);
    const auto explained = Scan(m, true);
    for (const CategoryInfo& c : Categories()) {
      // Keeping evidence must not add, drop or reorder any line.
      EXPECT_EQ(plain[c.category].Lines(), explained[c.category].Lines()) << entry.path() << " " << c.title;
      for (const auto& line : plain[c.category].Lines()) {
        // Without evidence keeping, no line has a source.
        EXPECT_TRUE(plain[c.category].EvidenceOf(line).empty()) << line;
        // With evidence keeping, every line has at least one source.
        EXPECT_FALSE(explained[c.category].EvidenceOf(line).empty()) << entry.path() << ": " << line;
      }
    }
  }
  EXPECT_GT(samples, 0);
}

}  // namespace
}  // namespace runvane
