/*
 * Reads one side of --diff into its line lists. OpenScanInput decides by what the path is on disk:
 * a file is read as a JSON report, a folder holding a Windows configuration folder is opened
 * offline through the host, and any other folder is loaded as a sample machine and scanned.
 * Failures come back as ok false with one error line, for the caller to report.
 */
#include "app/scan_cli/scan_input.h"

#include "app/scan_cli/open_machine.h"
#include "platform/local_files.h"
#include "platform/offline_layout.h"
#include "platform/snapshot/snapshot_machine.h"
#include "reports/json_report_reader.h"

namespace runvane::scan_cli {
namespace {

namespace local = platform::local;

ScanInput Failed(const std::string& path, const std::string& why) { return {false, path + ": " + why, {}}; }

ScanInput ReadReport(const std::string& path) {
  const auto bytes = local::ReadWholeFile(path);
  if (!bytes) return Failed(path, "cannot be read");
  const auto read = reports::ReadJsonReportLists(*bytes);
  if (!read.ok) return Failed(path, read.error);
  return {true, {}, read.lists};
}

ScanInput ScanWindowsRoot(const std::string& path, const Host& host) {
  platform::OfflineWindowsOptions options;
  options.windowsRoot = path;
  std::string error;
  const auto opened = OpenOffline(options, host, error);
  if (!opened) return {false, error, {}};
  // The scan runs before the fault check because fault reports what the reads met; a damaged
  // record fails the whole side instead of yielding lines that are wrongly missing.
  LineLists lines = LinesOf(ScanMachine(*opened->machine));
  if (opened->fault) {
    if (std::string fault = opened->fault(); !fault.empty()) return {false, std::move(fault), {}};
  }
  return {true, {}, std::move(lines)};
}

ScanInput ScanSample(const std::string& path) {
  platform::SnapshotMachine machine;
  const auto loaded = platform::LoadSnapshot(path, machine);
  if (!loaded.ok) return {false, loaded.error, {}};
  return {true, {}, LinesOf(ScanMachine(machine))};
}

}  // namespace

bool IsWindowsRoot(const std::string& path) { return platform::FindConfigFolder(path).has_value(); }

ScanInput OpenScanInput(const std::string& path, const Host& host) {
  const auto kind = local::KindOf(path);
  if (kind == local::FileKind::Missing) return Failed(path, "no such file or folder");
  if (kind == local::FileKind::File) return ReadReport(path);
  // A path that exists but is neither a file nor a folder is rejected.
  if (kind != local::FileKind::Folder) return Failed(path, "neither a JSON report nor a folder");
  if (IsWindowsRoot(path)) return ScanWindowsRoot(path, host);
  return ScanSample(path);
}

}  // namespace runvane::scan_cli
