/*
 * Gathers .NET lines from the v4 Release number, the Install and SP values of each classic
 * framework key, the dotnet shared-runtime keys and the ARM64 host key, then from .NET-named
 * uninstall entries in the native and 32-bit views. DetectDotNet calls these in a fixed order, and
 * that is the order in which lines reach the list. Each Add gets a lambda that builds Evidence
 * only when the sink keeps it. The lambdas capture locals by reference, which holds because Add
 * calls them at once.
 */
#include "detect/dotnet.h"

#include <array>
#include <initializer_list>

#include "common/text.h"
#include "detect/uninstall.h"
#include "platform/registry.h"

namespace runvane::detect {
namespace {

using platform::RegRoot;
constexpr RegRoot kHklm = RegRoot::LocalMachine;

// Every number in releases maps to line, since one framework version can carry several Release
// numbers; for example, 4.8 has four.
struct ReleaseRow {
  std::initializer_list<std::int32_t> releases;
  const char* line;
};

// v4 "Release" numbers of the 4.5 and later frameworks.
const ReleaseRow kReleaseTable[] = {
    {{378389}, ".NET Framework 4.5"},
    {{378675, 378758}, ".NET Framework 4.5.1"},
    {{379893}, ".NET Framework 4.5.2"},
    {{393295, 393297}, ".NET Framework 4.6"},
    {{394254, 394271}, ".NET Framework 4.6.1"},
    {{394802, 394806}, ".NET Framework 4.6.2"},
    {{460798, 460805}, ".NET Framework 4.7"},
    {{461308, 461310}, ".NET Framework 4.7.1"},
    {{461808, 461814}, ".NET Framework 4.7.2"},
    {{528040, 528049, 528372, 528449}, ".NET Framework 4.8"},
    {{533320, 533325, 533509}, ".NET Framework 4.8.1"},
};

struct ServicePack {
  std::int32_t sp;
  const char* line;
};

// A key is counted when its Install DWORD is 1, giving ".NET Framework <version>". servicePacks
// holds the SP values that add a further line, and an empty list means SP is never read.
struct ClassicFramework {
  const char* key;
  const char* version;
  std::initializer_list<ServicePack> servicePacks;
};

const ClassicFramework kClassicFrameworks[] = {
    {"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v1.0.3705",
     "1.0",
     {{1, ".NET Framework 1.0 SP1"}, {2, ".NET Framework 1.0 SP2"}, {3, ".NET Framework 1.0 SP3"}}},
    {"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v1.1.4322", "1.1", {{1, ".NET Framework 1.1 SP1"}}},
    {"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727",
     "2.0",
     {{1, ".NET Framework 2.0 SP1"}, {2, ".NET Framework 2.0 SP2"}}},
    {"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.0",
     "3.0",
     {{1, ".NET Framework 3.0 SP1"}, {2, ".NET Framework 3.0 SP2"}}},
    {"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.5", "3.5", {{1, ".NET Framework 3.5 SP1"}}},
    {"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Client", "4.0 Client", {}},
    {"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", "4.0 Full", {}},
};

// Each version found under key becomes "<family> <version><mark>". key ends in a backslash so that
// a subkey name can be appended directly.
struct SharedRuntimeKey {
  const char* key;
  const char* family;
  const char* mark;  // after the version: the ARM64 runtimes are told apart
};

const SharedRuntimeKey kSharedRuntimeKeys[] = {
    {"SOFTWARE\\dotnet\\Setup\\InstalledVersions\\x64\\sharedfx\\Microsoft.NETCore.App\\", ".NET Runtime", ""},
    {"SOFTWARE\\dotnet\\Setup\\InstalledVersions\\x86\\sharedfx\\Microsoft.NETCore.App\\", ".NET Runtime", ""},
    {"SOFTWARE\\dotnet\\Setup\\InstalledVersions\\x64\\sharedfx\\Microsoft.AspNetCore.App\\", "ASP.NET Core Runtime",
     ""},
    {"SOFTWARE\\dotnet\\Setup\\InstalledVersions\\x64\\sharedfx\\Microsoft.WindowsDesktop.App\\",
     "Windows Desktop Runtime", ""},
    // Windows on ARM keeps x64 runtimes (emulated) beside ARM64 ones; the
    // marks match the uninstall names': ".NET Runtime 8.0.1 (arm64)".
    {"SOFTWARE\\dotnet\\Setup\\InstalledVersions\\arm64\\sharedfx\\Microsoft.NETCore.App\\", ".NET Runtime",
     " (arm64)"},
    {"SOFTWARE\\dotnet\\Setup\\InstalledVersions\\arm64\\sharedfx\\Microsoft.AspNetCore.App\\", "ASP.NET Core Runtime",
     " (arm64)"},
    {"SOFTWARE\\dotnet\\Setup\\InstalledVersions\\arm64\\sharedfx\\Microsoft.WindowsDesktop.App\\",
     "Windows Desktop Runtime", " (arm64)"},
};

// The ARM64 host (dotnet.exe) names its version here.
constexpr std::string_view kArm64HostKey = "SOFTWARE\\dotnet\\Setup\\InstalledVersions\\arm64\\sharedhost";

// Case-sensitive clean-ups of an uninstall name, applied in this order.
const std::array<std::pair<std::string_view, std::string_view>, 7> kNameCleanups = {{
    {"Microsoft ", ""},
    {"Battle.net", ""},
    {"paint.net", ""},
    {"  ", " "},
    {" -", ""},
    {" (remove only)", ""},
    {" Service Pack ", " SP"},
}};

void DetectNetFrameworkRelease(const platform::Machine& m, LineSink& list) {
  constexpr std::string_view kKey = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full\\";
  const auto release = platform::RegReadDword(m, kHklm, kKey, "Release");
  // For example, Release 528040 gives ".NET Framework 4.8", while 528041, which is in no row,
  // gives ".NET Framework 4.5+".
  if (release > 0) list.Add(NetReleaseName(release), [&] { return Evidence::Value(kHklm, kKey, "Release"); });
}

void AddIfNdpInstalled(const platform::Machine& m, LineSink& list, std::string_view key, std::string_view version) {
  if (platform::RegReadDword(m, kHklm, key, "Install") == 1) {
    list.Add(".NET Framework " + std::string(version), [&] { return Evidence::Value(kHklm, key, "Install"); });
  }
}

void DetectClassicFrameworks(const platform::Machine& m, LineSink& list) {
  for (const auto& fw : kClassicFrameworks) {
    AddIfNdpInstalled(m, list, fw.key, fw.version);
    if (fw.servicePacks.size() == 0) continue;
    // SP is read once and the rows hold distinct numbers, so at most one line is added; for
    // example, SP = 2 under v2.0.50727 gives ".NET Framework 2.0 SP2".
    const auto sp = platform::RegReadDword(m, kHklm, fw.key, "SP");
    for (const auto& row : fw.servicePacks) {
      if (row.sp == sp) list.Add(row.line, [&] { return Evidence::Value(kHklm, fw.key, "SP"); });
    }
  }
}

// "SOFTWARE\dotnet\..." -> "SOFTWARE\WOW6432Node\dotnet\...": where the
// runtime installers, being 32-bit, write on 64-bit Windows.
std::string Wow6432Path(std::string_view softwarePath) {
  // Precondition: softwarePath starts with "SOFTWARE\", which is cut off by its length before
  // WOW6432Node is spliced in; any trailing backslash is kept.
  constexpr std::string_view kSoftware = "SOFTWARE\\";
  return std::string(kSoftware) + "WOW6432Node\\" + std::string(softwarePath.substr(kSoftware.size()));
}

void DetectSharedRuntimes(const platform::Machine& m, LineSink& list) {
  for (const auto& rk : kSharedRuntimeKeys) {
    for (const auto& sub : platform::RegEnumSubKeys(m, kHklm, rk.key)) {
      // For example, subkey 8.0.1 under the arm64 NETCore.App key with Version "8.0.1" gives ".NET
      // Runtime 8.0.1 (arm64)".
      const std::string subKey = std::string(rk.key) + sub;
      const auto version = platform::RegReadString(m, kHklm, subKey, "Version");
      if (!version.empty()) {
        list.Add(std::string(rk.family) + " " + version + rk.mark,
                 [&] { return Evidence::Value(kHklm, subKey, "Version"); });
      }
    }
    // The installers register each version as a value named after it with
    // the DWORD 1, e.g. "8.0.1" = 1.
    std::vector<std::string> keys = {rk.key};
    // On WOW64 the value scan also covers the WOW6432Node copy of the key, while subkeys are
    // enumerated only under the native path.
    if (m.IsWow64()) keys.push_back(Wow6432Path(rk.key));
    for (const auto& key : keys) {
      for (const auto& name : platform::RegEnumValueNames(m, kHklm, key)) {
        // Only a DWORD of exactly 1 counts, and the value's name is used as the version.
        if (platform::RegReadDword(m, kHklm, key, name) == 1) {
          list.Add(std::string(rk.family) + " " + name + rk.mark, [&] { return Evidence::Value(kHklm, key, name); });
        }
      }
    }
  }
}

void DetectArm64Host(const platform::Machine& m, LineSink& list) {
  std::vector<std::string> keys = {std::string(kArm64HostKey)};
  // The native key is read and, on WOW64, so is its WOW6432Node copy, so up to two host lines can
  // appear.
  if (m.IsWow64()) keys.push_back(Wow6432Path(kArm64HostKey));
  for (const auto& key : keys) {
    const auto version = platform::RegReadString(m, kHklm, key, "Version");
    if (!version.empty()) {
      list.Add(".NET Host " + version + " (arm64)", [&] { return Evidence::Value(kHklm, key, "Version"); });
    }
  }
}

void ScanUninstallForDotNet(const platform::Machine& m, LineSink& list, std::string_view uninstallPath) {
  // The seen set lives for this one pass only, so the native and 32-bit passes each keep their own
  // record of added lines.
  SeenSet seen;
  ForEachUninstallEntry(m, kHklm, uninstallPath, [&](const std::string& entryPath, const std::string& name) {
    const auto line = DotNetUninstallLine(name);
    if (!line.empty()) AddOncePerPass(list, seen, line, [&] { return DisplayNameEvidence(kHklm, entryPath); });
  });
}

}  // namespace

std::string NetReleaseName(std::int32_t release) {
  // This is a linear search over every number of every row. The first equal number decides, and an
  // unmatched number falls back to the 4.5+ line.
  for (const auto& row : kReleaseTable) {
    for (auto r : row.releases) {
      if (r == release) return row.line;
    }
  }
  return ".NET Framework 4.5+";
}

std::string DotNetUninstallLine(std::string_view displayName) {
  if (!ContainsNoCase(displayName, ".NET") && !ContainsNoCase(displayName, "dotnet")) return {};
  std::string line(displayName);
  // Only names holding ".NET" or "dotnet" (case ignored) get here. The clean-ups run in table
  // order, so "Microsoft .NET Runtime - 8.0.1 (x64)" becomes ".NET Runtime 8.0.1 (x64)".
  for (const auto& [from, to] : kNameCleanups) line = ReplaceAll(line, from, to);
  line = TrimSpaces(line);
  // Hotfix and Update are tested on the cleaned text, case ignored, and either one drops the entry
  // entirely.
  if (ContainsNoCase(line, "Hotfix") || ContainsNoCase(line, "Update")) return {};
  return line;
}

void DetectDotNet(const platform::Machine& m, LineSink& lstNet) {
  DetectNetFrameworkRelease(m, lstNet);
  DetectClassicFrameworks(m, lstNet);
  DetectSharedRuntimes(m, lstNet);
  DetectArm64Host(m, lstNet);
  ScanUninstallForDotNet(m, lstNet, kUninstallRoot);
  ScanUninstallForDotNet(m, lstNet, kUninstallRoot32);
}

}  // namespace runvane::detect
