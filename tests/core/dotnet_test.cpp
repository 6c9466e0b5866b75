// The .NET detector: release table, classic frameworks, shared runtimes and
// the uninstall-name clean-up.
#include "detect/dotnet.h"

#include <gtest/gtest.h>

#include "common/collation.h"
#include "detect_fixture.h"
#include "platform/snapshot/snapshot_machine.h"
#include "scan/scan.h"

namespace runvane::detect {
namespace {

using platform::RegRoot;
using testing::Dword;
using testing::Sz;

// Runs only the .NET detector on the snapshot and returns its lines in list order.
std::vector<std::string> Detect(const platform::SnapshotMachine& m) { return testing::Lines(DetectDotNet, m); }

// Ends in a backslash, so version subkeys are appended directly.
const std::string kNdp = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\";

// A release number found in the table gives that table entry's name. Both 528040 and 528449 give
// 4.8. Any other positive number falls to "4.5+", whether it lies between entries (528041), beyond
// them (999999) or below them (1).
TEST(NetReleaseName, MatchesExactlyElseFourFivePlus) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {378389, ".NET Framework 4.5"},  {378758, ".NET Framework 4.5.1"}, {379893, ".NET Framework 4.5.2"},
      {393297, ".NET Framework 4.6"},  {394271, ".NET Framework 4.6.1"}, {394806, ".NET Framework 4.6.2"},
      {460805, ".NET Framework 4.7"},  {461310, ".NET Framework 4.7.1"}, {461814, ".NET Framework 4.7.2"},
      {528040, ".NET Framework 4.8"},  {528449, ".NET Framework 4.8"},   {533509, ".NET Framework 4.8.1"},
      {528041, ".NET Framework 4.5+"}, {999999, ".NET Framework 4.5+"},  {1, ".NET Framework 4.5+"},
  };
  for (const auto& [release, line] : cases) EXPECT_EQ(NetReleaseName(release), line) << release;
}

// A missing Release value, zero, and 0xFFFFFFFF, which is -1 when read as the signed 32-bit
// release, all add nothing.
TEST(DetectDotNet, ReleaseZeroNegativeOrMissingAddsNothing) {
  for (std::optional<std::uint32_t> release :
       {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{0}, std::optional<std::uint32_t>{0xFFFFFFFF}}) {
    platform::SnapshotMachine m;
    // Only Release is written, with no Install value beside it.
    if (release) m.Registry().SetValue(RegRoot::LocalMachine, kNdp + "v4\\Full", "Release", Dword(*release));
    EXPECT_TRUE(Detect(m).empty());
  }
}

// Each classic key is read on its own. Install must be exactly 1 to give the base line. SP gives
// its own line whether or not Install is set, but only for listed service packs. So v3.5 with SP 3
// gives just "3.5", and v3.0 with Install 2 gives nothing. The v4 Client and Full keys each give a
// line, besides the line from the release number.
TEST(DetectDotNet, ClassicFrameworksAndServicePacksAreIndependent) {
  platform::SnapshotMachine m;
  auto& r = m.Registry();
  r.SetValue(RegRoot::LocalMachine, kNdp + "v2.0.50727", "Install", Dword(1));
  r.SetValue(RegRoot::LocalMachine, kNdp + "v2.0.50727", "SP", Dword(2));
  r.SetValue(RegRoot::LocalMachine, kNdp + "v1.1.4322", "SP", Dword(1));  // SP without Install
  r.SetValue(RegRoot::LocalMachine, kNdp + "v3.5", "Install", Dword(1));
  r.SetValue(RegRoot::LocalMachine, kNdp + "v3.5", "SP", Dword(3));       // unlisted SP
  r.SetValue(RegRoot::LocalMachine, kNdp + "v3.0", "Install", Dword(2));  // not 1
  r.SetValue(RegRoot::LocalMachine, kNdp + "v4\\Client", "Install", Dword(1));
  r.SetValue(RegRoot::LocalMachine, kNdp + "v4\\Full", "Install", Dword(1));
  r.SetValue(RegRoot::LocalMachine, kNdp + "v4\\Full", "Release", Dword(528449));
  EXPECT_EQ(Detect(m),
            (std::vector<std::string>{".NET Framework 1.1 SP1", ".NET Framework 2.0", ".NET Framework 2.0 SP2",
                                      ".NET Framework 3.5", ".NET Framework 4.0 Client", ".NET Framework 4.0 Full",
                                      ".NET Framework 4.8"}));
}

// Two layouts are read. One is a subkey per version holding a Version string. The other is a value
// per version, where DWORD 1 marks it installed. A version subkey without a Version value adds
// nothing, and neither does a DWORD 0. The x86 keys under WOW6432Node are read only when wow64 is
// set.
TEST(DetectDotNet, SharedRuntimesFromVersionSubkeysAndFromVersionValues) {
  const std::string sharedfx = "SOFTWARE\\dotnet\\Setup\\InstalledVersions\\x64\\sharedfx\\";
  const std::string sharedfx32 = "SOFTWARE\\WOW6432Node\\dotnet\\Setup\\InstalledVersions\\x86\\sharedfx\\";
  for (bool wow64 : {true, false}) {
    platform::SnapshotMachine m;
    m.SetWow64(wow64);
    auto& r = m.Registry();
    r.SetValue(RegRoot::LocalMachine, sharedfx + "Microsoft.NETCore.App\\8.0.1", "Version", Sz("8.0.1"));
    r.CreateKey(RegRoot::LocalMachine, sharedfx + "Microsoft.NETCore.App\\no-version");
    r.SetValue(RegRoot::LocalMachine, sharedfx + "Microsoft.AspNetCore.App", "6.0.25", Dword(1));
    r.SetValue(RegRoot::LocalMachine, sharedfx + "Microsoft.AspNetCore.App", "6.0.20", Dword(0));  // not installed
    r.SetValue(RegRoot::LocalMachine, sharedfx32 + "Microsoft.NETCore.App", "7.0.14", Dword(1));
    std::vector<std::string> want = {"ASP.NET Core Runtime 6.0.25", ".NET Runtime 8.0.1"};
    if (wow64) want = {"ASP.NET Core Runtime 6.0.25", ".NET Runtime 7.0.14", ".NET Runtime 8.0.1"};
    // Sorted with the same collation that the detector's list keeps.
    std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return CompareLikeWindows(a, b) < 0; });
    EXPECT_EQ(Detect(m), want) << "wow64=" << wow64;
  }
}

// Windows on ARM: ARM64 runtimes and host under arm64, emulated x64 ones
// under x64, both in the one 64-bit view (and the bundles' copies in the
// 32-bit one). Each architecture's version is one line; the x64 lines keep
// their form.
TEST(DetectDotNet, Arm64RuntimesAndHostCarryTheirMark) {
  const std::string arm64 = "SOFTWARE\\dotnet\\Setup\\InstalledVersions\\arm64\\";
  const std::string arm64wow = "SOFTWARE\\WOW6432Node\\dotnet\\Setup\\InstalledVersions\\arm64\\";
  const std::string x64 = "SOFTWARE\\dotnet\\Setup\\InstalledVersions\\x64\\";
  platform::SnapshotMachine m;
  m.SetWow64(true);
  // An ARM64 native machine, so lines from the arm64 keys carry "(arm64)".
  m.SetNativeMachine(platform::kMachineArm64);
  auto& r = m.Registry();
  r.SetValue(RegRoot::LocalMachine, arm64 + "sharedfx\\Microsoft.NETCore.App\\8.0.1", "Version", Sz("8.0.1"));
  // The arm64 runtime registered again in the 32-bit view adds a second, identical runtime line.
  r.SetValue(RegRoot::LocalMachine, arm64wow + "sharedfx\\Microsoft.NETCore.App", "8.0.1", Dword(1));
  r.SetValue(RegRoot::LocalMachine, arm64wow + "sharedfx\\Microsoft.AspNetCore.App", "8.0.1", Dword(1));
  r.SetValue(RegRoot::LocalMachine, arm64wow + "sharedfx\\Microsoft.WindowsDesktop.App", "8.0.1", Dword(1));
  r.SetValue(RegRoot::LocalMachine, arm64 + "sharedhost", "Version", Sz("8.0.1"));
  // The x64 runtime in the native view keeps its plain line with no mark.
  r.SetValue(RegRoot::LocalMachine, x64 + "sharedfx\\Microsoft.NETCore.App", "6.0.25", Dword(1));
  r.SetValue(RegRoot::LocalMachine, x64 + "sharedhost", "Version",
             Sz("6.0.25"));  // x64 hosts: from the uninstall names
  std::vector<std::string> want = {".NET Host 8.0.1 (arm64)",
                                   ".NET Runtime 6.0.25",
                                   ".NET Runtime 8.0.1 (arm64)",
                                   ".NET Runtime 8.0.1 (arm64)",
                                   "ASP.NET Core Runtime 8.0.1 (arm64)",
                                   "Windows Desktop Runtime 8.0.1 (arm64)"};
  EXPECT_EQ(Detect(m), testing::Sorted(want));
}

// The "Microsoft " prefix is dropped, a " - " separator becomes one space, "Service Pack N"
// becomes "SPN", and "(remove only)" is removed. "Battle.net" and "paint.net" are rejected while
// "PAINT.NET" is kept, so that match depends on letter case. Hotfix rollups, multi-targeting
// packs, Windows Desktop Runtime entries and unrelated names give an empty line.
// "dotnet-core-uninstall" is kept as it stands.
TEST(DotNetUninstallLine, SelectsAndCleansNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"Microsoft .NET Framework 4.8.1", ".NET Framework 4.8.1"},
      {"Microsoft .NET Runtime - 6.0.25 (x64)", ".NET Runtime 6.0.25 (x64)"},
      {"Microsoft ASP.NET Core 6.0.25 - Shared Framework (x64)", "ASP.NET Core 6.0.25 Shared Framework (x64)"},
      {"Microsoft .NET Framework 1.1 Service Pack 1", ".NET Framework 1.1 SP1"},
      {"Microsoft .NET Framework 2.0 (remove only)", ".NET Framework 2.0"},
      {"Battle.net", ""},
      {"paint.net", ""},
      {"PAINT.NET", "PAINT.NET"},
      {"Microsoft .NET Framework 4.8 Hotfix Rollup", ""},
      {"Microsoft .NET Framework 4 Multi-Targeting Pack UPDATE", ""},
      {"Microsoft Windows Desktop Runtime - 6.0.25 (x64)", ""},
      {"dotnet-core-uninstall", "dotnet-core-uninstall"},
      {"Microsoft .NET   Tools", ".NET  Tools"},  // one pass over three spaces leaves two
      {"Microsoft .NET SDK  -  8.0.100", ".NET SDK 8.0.100"},
      {"Microsoft Office", ""},
  };
  for (const auto& [name, line] : cases) EXPECT_EQ(DotNetUninstallLine(name), TrimSpaces(line)) << name;
}

// The two native entries give the same line except for letter case, and the native pass adds it
// only once. The 32-bit pass adds it again, so three entries give two lines.
TEST(DetectDotNet, OnePassAddsALineOnceAndBothPassesMayRepeatIt) {
  platform::SnapshotMachine m;
  const std::string u64 = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  const std::string u32 = "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  m.Registry().SetValue(RegRoot::LocalMachine, u64 + "{1}", "DisplayName", Sz("Microsoft .NET Framework 4.8.1"));
  m.Registry().SetValue(RegRoot::LocalMachine, u64 + "{2}", "DisplayName", Sz(".NET FRAMEWORK 4.8.1"));
  m.Registry().SetValue(RegRoot::LocalMachine, u32 + "{3}", "DisplayName", Sz("Microsoft .NET Framework 4.8.1"));
  EXPECT_EQ(Detect(m).size(), 2u);
}

}  // namespace
}  // namespace runvane::detect
