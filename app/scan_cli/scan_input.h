// One side of --diff: a scan given as a JSON report, a sample machine
// folder or the root folder of a Windows installation, turned into its lines.
#pragma once

#include <string>

#include "app/scan_cli/cli.h"
#include "scan/scan_diff.h"

namespace runvane::scan_cli {

struct ScanInput {
  bool ok = false;
  std::string error;  // one line naming the path
  LineLists lists;
};

// What the path is decides how it is read:
//   a file                        -> a JSON report written by --format json
//   a folder with WINDIR\System32\config\SOFTWARE -> a Windows root
//                                   (through the host's hive reader), its
//                                   Windows folder named "Windows", "WINNT"
//                                   or anything else
//   any other folder              -> a sample machine, scanned here
ScanInput OpenScanInput(const std::string& path, const Host& host);

// True for the root folder of a Windows installation, as a disk mounted
// elsewhere shows it: a folder holding System32\config\SOFTWARE, names in
// any case; found as --windows-root finds it.
bool IsWindowsRoot(const std::string& path);

}  // namespace runvane::scan_cli
