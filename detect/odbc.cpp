/*
 * Lists installed ODBC drivers from the ODBCINST driver-list values and ODBC entries from
 * uninstall names. Each line gets an architecture mark taken from the key path it came from.
 * DetectOdbcDrivers always reads the native driver list and uninstall key, and reads their
 * WOW6432Node twins only on WOW64. Each scan has its own seen set.
 */
#include "detect/odbc.h"

#include "common/text.h"
#include "detect/uninstall.h"
#include "platform/registry.h"

namespace runvane::detect {
namespace {

using platform::RegRoot;

// Fragments of the localised driver names, compared case-insensitively.
constexpr std::string_view kLocalisedFragments[] = {
    "Driver da Microsoft", "Driver do Microsoft", "Microsoft Access-Treiber", "Driver Microsoft", "Treiber",
    "Driver para",
};

// File-mask suffixes of driver names, removed case-sensitively in this order.
constexpr std::string_view kFileMaskSuffixes[] = {
    " (*.mdb, *.accdb)",
    " (*.xls, *.xlsx, *.xlsm, *.xlsb)",
    " (*.txt, *.csv)",
    " (*.txt; *.csv)",
    " (*.dbf, *.ndx, *.mdx)",
    " (*.mdb)",
    " (*.dbf)",
    " (*.xls)",
    " (*.db)",
    " (*.db )",
};

void ScanOdbcDriverList(const platform::Machine& m, LineSink& list, std::string_view keyPath) {
  SeenSet seen;
  // The mark depends only on the key path, so it is worked out once per scan; for example, the
  // native list on WOW64 gives " (x64)".
  const std::string mark = OdbcArchMark(m.IsWow64(), keyPath);
  for (const auto& name : platform::RegEnumValueNames(m, RegRoot::LocalMachine, keyPath)) {
    if (IsLocalisedOdbcName(name)) continue;
    // The data is the installation state: "Installed".
    if (ToLower(platform::RegReadString(m, RegRoot::LocalMachine, keyPath, name)) != "installed") continue;
    // For example, "Microsoft Access Driver (*.mdb, *.accdb)" in the native list on WOW64 becomes
    // "Microsoft Access Driver (x64)".
    const std::string line = CleanOdbcDriverName(name) + mark;
    AddOncePerPass(list, seen, line, [&] { return Evidence::Value(RegRoot::LocalMachine, keyPath, name); });
  }
}

void ScanUninstallForOdbc(const platform::Machine& m, LineSink& list, std::string_view uninstallPath) {
  SeenSet seen;
  const std::string mark = OdbcArchMark(m.IsWow64(), uninstallPath);
  ForEachUninstallEntry(
      m, RegRoot::LocalMachine, uninstallPath, [&](const std::string& entryPath, const std::string& name) {
        const std::string cleaned = OdbcUninstallName(name);
        if (cleaned.empty()) return;
        const std::string line = cleaned + mark;
        AddOncePerPass(list, seen, line, [&] { return DisplayNameEvidence(RegRoot::LocalMachine, entryPath); });
      });
}

}  // namespace

bool IsLocalisedOdbcName(std::string_view name) {
  for (const auto fragment : kLocalisedFragments) {
    if (ContainsNoCase(name, fragment)) return true;
  }
  return false;
}

std::string CleanOdbcDriverName(std::string_view name) {
  std::string cleaned(name);
  // Every suffix in the table is removed wherever it occurs, and then surrounding spaces are
  // trimmed.
  for (const auto suffix : kFileMaskSuffixes) cleaned = ReplaceAll(cleaned, suffix, "");
  return TrimSpaces(cleaned);
}

std::string OdbcUninstallName(std::string_view displayName) {
  if (!ContainsNoCase(displayName, "ODBC") || IsLocalisedOdbcName(displayName)) return {};
  // Double spaces are squeezed by one replace pass, then " (remove only)" is dropped and the ends
  // are trimmed.
  return TrimSpaces(ReplaceAll(ReplaceAll(displayName, "  ", " "), " (remove only)", ""));
}

std::string OdbcArchMark(bool wow64, std::string_view keyPath) {
  // Contains is case-sensitive here, so only a path spelling "WOW6432Node" exactly counts as the
  // 32-bit view.
  return (wow64 && !Contains(keyPath, "WOW6432Node")) ? " (x64)" : " (x86)";
}

void DetectOdbcDrivers(const platform::Machine& m, LineSink& lstOdbc) {
  const bool wow64 = m.IsWow64();
  ScanOdbcDriverList(m, lstOdbc, kOdbcDriverList);
  if (wow64) ScanOdbcDriverList(m, lstOdbc, kOdbcDriverList32);
  ScanUninstallForOdbc(m, lstOdbc, kUninstallRoot);
  if (wow64) ScanUninstallForOdbc(m, lstOdbc, kUninstallRoot32);
}

}  // namespace runvane::detect
