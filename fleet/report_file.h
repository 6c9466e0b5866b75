// One JSON report file read as a snapshot of one machine: its computer
// name, its time in UTC and its lines, read by the reader runvane-scan
// --diff uses.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "scan/scan_diff.h"

namespace runvane::fleet {

struct Snapshot {
  std::string machine;  // sys_info's computer; the file's stem when the report has none
  std::string taken;    // "2026-12-13T09:30:15Z"
  std::string source;   // the file as named
  LineLists lists;
};

struct ReadSnapshot {
  bool ok = false;
  std::string error;  // "PATH: why"
  Snapshot snapshot;
};

// The report's own generated_utc, or, in reports made before it (whose
// locale-formatted "generated" cannot be read back safely), the file's
// modification time.
ReadSnapshot ReadSnapshotFile(const std::filesystem::path& file);

// True for "YYYY-MM-DDTHH:MM:SSZ".
bool IsUtcTime(const std::string& text);

// The moment in that form: "2026-12-10T08:00:00Z".
std::string UtcTimeText(std::time_t seconds);

// The files named and the *.json files under the folders named, folders in
// name order; a name that is neither is put in `missing`.
std::vector<std::filesystem::path> ReportFiles(const std::vector<std::string>& names,
                                               std::vector<std::string>& missing);

}  // namespace runvane::fleet
