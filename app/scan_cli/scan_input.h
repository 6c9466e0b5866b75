// One side of --diff: a scan given as a JSON report, a sample machine
// folder or (later) the Windows folder of a disk, turned into its lines.
#pragma once

#include <string>

#include "scan/scan_diff.h"

namespace runvane::scan_cli {

struct ScanInput {
  bool ok = false;
  std::string error;  // one line naming the path
  LineLists lists;
};

// What the path is decides how it is read:
//   a file                        -> a JSON report written by --format json
//   a folder with Windows\System32\config\SOFTWARE -> a Windows root
//   any other folder              -> a sample machine, scanned here
ScanInput OpenScanInput(const std::string& path);

// True for the root folder of a Windows installation, as a disk mounted
// elsewhere shows it: Windows\System32\config\SOFTWARE, names in any case.
bool IsWindowsRoot(const std::string& path);

}  // namespace runvane::scan_cli
