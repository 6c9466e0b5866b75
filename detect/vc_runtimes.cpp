#include "detect/vc_runtimes.h"

#include <initializer_list>

#include "common/text.h"
#include "detect/uninstall.h"
#include "platform/architecture.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace runvane::detect {
namespace {

using platform::RegRoot;

// Release-year tokens, tested case-sensitively in this order; the last one
// found wins, so "2015-2022" beats the "2022" inside it and "2015-2019" beats
// "2017". A lone 2015 or 2019 is no token.
constexpr std::string_view kYearTokens[] = {"2005", "2008", "2010", "2012", "2013", "2017", "2015-2019", "2015-2022"};
// Taken only when no token above occurs: "Visual C++ 2022 X64 Minimum Runtime".
constexpr std::string_view kLateYear = "2022";

// Runtime parts without a recognised year say nothing useful and are left out
// ("Microsoft Visual C++ 2019 X64 Minimum Runtime").
constexpr std::string_view kYearlessParts[] = {
    "Visual C++ (x86) Additional", "Visual C++ (x86) Minimum",      "Visual C++ (x64) Additional",
    "Visual C++ (x64) Minimum",    "Visual C++ (arm64) Additional", "Visual C++ (arm64) Minimum",
};

struct CrtRow {
  std::initializer_list<const char*> dlls64;
  std::initializer_list<const char*> dlls32;
  const char* name;  // the line without its architecture mark
};

// C runtimes before 2005, probed in each system folder; either DLL of a cell
// suffices. msvcp60.dll counts only in the 32-bit folder.
const CrtRow kLegacyCrtTable[] = {
    {{"msvcr71.dll", "msvcp71.dll"}, {"msvcr71.dll", "msvcp71.dll"}, "Visual C++ 2003 7.1"},
    {{"msvcr70.dll", "msvcp70.dll"}, {"msvcr70.dll", "msvcp70.dll"}, "Visual C++ 2002 7.0"},
    {{"msvcrt.dll"}, {"msvcrt.dll", "msvcp60.dll"}, "Visual C++ 1998 6.0"},
    {{"msvcp50.dll"}, {"msvcp50.dll"}, "Visual C++ 1997 5.0"},
    {{"msvcrt40.dll"}, {"msvcrt40.dll"}, "Visual C++ 1995 4.x"},
    {{"msvcrt20.dll"}, {"msvcrt20.dll"}, "Visual C++ 1994 2.0"},
    {{"msvcrt10.dll"}, {"msvcrt10.dll"}, "Visual C++ 1993 1.0"},
    {{"crtdll.dll"}, {"crtdll.dll"}, "Legacy C Runtime Library"},
};

// The redistributable for ARM64 also registers here; its Minor value names
// the release ("v14.38.33130.00": 38). Only this key is read: the x86 and
// x64 runtimes are known by their uninstall entries.
constexpr std::string_view kArm64RuntimeKey = "SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\arm64";
constexpr std::string_view kArm64RuntimeKey32 =
    "SOFTWARE\\WOW6432Node\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\arm64";

std::string SqueezeSpacesFully(std::string text) {
  while (Contains(text, "  ")) text = ReplaceAll(text, "  ", " ");
  return text;
}

void ScanUninstallForVc(const platform::Machine& m, LineSink& list, std::string_view uninstallPath) {
  SeenSet seen;
  ForEachUninstallEntry(
      m, RegRoot::LocalMachine, uninstallPath, [&](const std::string& entryPath, const std::string& name) {
        const auto line = VcUninstallLine(name);
        if (line.empty()) return;
        AddOncePerPass(list, seen, line, [&] { return DisplayNameEvidence(RegRoot::LocalMachine, entryPath); });
      });
}

// The path of the first of the DLLs found in the folder, or the empty text.
// Every DLL is probed, found or not, so a scan's reads do not depend on
// which DLL a machine has.
std::string FirstFileIn(const platform::Machine& m, const std::string& folder,
                        std::initializer_list<const char*> dlls) {
  std::string found;
  for (const char* dll : dlls) {
    std::string path = folder + dll;
    if (platform::FsoFileExists(m, path) && found.empty()) found = std::move(path);
  }
  return found;
}

// The year token the uninstall names of a 14.x release carry, so that both
// sources give one line: 14.38 -> "2015-2022", 14.29 -> "2015-2019",
// 14.16 -> "2017", 14.0 -> none.
std::string_view YearOfRelease14(std::int32_t minor) {
  if (minor >= 30) return "2015-2022";
  if (minor >= 20) return "2015-2019";
  if (minor >= 10) return "2017";
  return {};
}

void ReadArm64RuntimeKey(const platform::Machine& m, LineSink& list, std::string_view key) {
  if (platform::RegReadDword(m, RegRoot::LocalMachine, key, "Installed") != 1) return;
  if (platform::RegReadDword(m, RegRoot::LocalMachine, key, "Major") != 14) return;
  const auto year = YearOfRelease14(platform::RegReadDword(m, RegRoot::LocalMachine, key, "Minor"));
  const std::string line = "Visual C++ " + (year.empty() ? std::string() : std::string(year) + " ") + "(arm64)";
  list.Add(line, [&] { return Evidence::Value(RegRoot::LocalMachine, key, "Installed"); });
}

void ProbeLegacyCrtDlls(const platform::Machine& m, LineSink& list) {
  const std::string windows = platform::GetWindowsDir(m);
  const bool wow64 = m.IsWow64();
  // A 32-bit process reaches the real System32 of 64-bit Windows through
  // SysNative; on 32-bit Windows System32 holds the 32-bit DLLs. On ARM64
  // the real System32 holds ARM64 DLLs.
  const std::string folder64 = windows + "SysNative\\";
  const std::string folder32 = windows + (wow64 ? "SysWOW64\\" : "System32\\");
  const char* mark64 =
      platform::GetWindowsArchitecture(m) == platform::WindowsArchitecture::Arm64 ? " (arm64)" : " (x64)";
  for (const auto& row : kLegacyCrtTable) {
    if (wow64) {
      const std::string found64 = FirstFileIn(m, folder64, row.dlls64);
      if (!found64.empty()) list.Add(row.name + std::string(mark64), [&] { return Evidence::File(found64); });
    }
    const std::string found32 = FirstFileIn(m, folder32, row.dlls32);
    if (!found32.empty()) list.Add(row.name + std::string(" (x86)"), [&] { return Evidence::File(found32); });
  }
}

}  // namespace

std::string VcUninstallLine(std::string_view displayName) {
  if (!ContainsNoCase(displayName, "Visual C++")) return {};
  std::string year;
  for (const auto token : kYearTokens) {
    if (Contains(displayName, token)) year = token;
  }
  if (year.empty() && Contains(displayName, kLateYear)) year = kLateYear;
  // "Arm64" in the entries of the ARM64 redistributable: "(Arm64)", "Arm64 Minimum Runtime".
  const char* arch = (Contains(displayName, "x64") || Contains(displayName, "X64")) ? "(x64)"
                     : ContainsNoCase(displayName, "arm64")                         ? "(arm64)"
                                                                                    : "(x86)";
  const char* kind = Contains(displayName, "Minimum")      ? " Minimum"
                     : Contains(displayName, "Additional") ? " Additional"
                                                           : "";
  const std::string line = SqueezeSpacesFully(TrimSpaces("Visual C++ " + year + " " + arch + kind));
  for (const auto part : kYearlessParts) {
    if (line == part) return {};
  }
  return line;
}

void DetectVcRuntimes(const platform::Machine& m, LineSink& lstVc) {
  ScanUninstallForVc(m, lstVc, kUninstallRoot);
  ScanUninstallForVc(m, lstVc, kUninstallRoot32);
  ReadArm64RuntimeKey(m, lstVc, kArm64RuntimeKey);
  if (m.IsWow64()) ReadArm64RuntimeKey(m, lstVc, kArm64RuntimeKey32);
  ProbeLegacyCrtDlls(m, lstVc);
}

}  // namespace runvane::detect
