// Report files found and read: the files named and the *.json files under
// the folders named, each read whole (up to the size limit) and checked
// (fleet/report_check.h). Whatever cannot be read is named with the reason,
// and the rest goes on.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "fleet/report_check.h"

namespace runvane::fleet {

// One report file read and checked; `error` is "PATH: why" (control
// characters of the path written out).
struct ReadSnapshot {
  bool ok = false;
  std::string error;
  Snapshot snapshot;
};

// The report's own generated_utc, or, in reports made before it (whose
// locale-formatted "generated" cannot be read back safely), the file's
// modification time. Only a regular file is read (a FIFO or a device named
// or linked is refused, never waited on), and no more of it than the limit.
ReadSnapshot ReadSnapshotFile(const std::filesystem::path& file, std::time_t now, const ReportLimits& limits = {});

// The files named and the *.json files under the folders named (folders in
// name order, links to folders not followed). A folder that cannot be read
// and a *.json entry that is no regular file are put in `problems` as
// "PATH: why", and the walk goes on.
std::vector<std::filesystem::path> ReportFiles(const std::vector<std::string>& names,
                                               std::vector<std::string>& problems);

// The path as a message may show it: "reports/a\x1Bb.json".
std::string ShownPath(const std::filesystem::path& path);

}  // namespace runvane::fleet
