// The two forms --diff prints a ScanDiff in.
#pragma once

#include <string>
#include <vector>

#include "scan/scan_diff.h"

namespace runvane::scan_cli {

// Per changed list its title, then "- line" and "+ line" in the list's
// order; an empty line between lists; nothing when the scans are equal:
//   Microsoft .NET Frameworks
//   - .NET Framework 4.7.2
//   + .NET Framework 4.8
std::string FormatDiffText(const std::vector<ListDiff>& diff);

// One JSON object, UTF-8, LF line ends; only the changed lists, in window
// order; "equal" is true exactly when "lists" is empty:
//   {
//     "equal": false,
//     "lists": [
//       {"title": "Microsoft .NET Frameworks", "added": [".NET Framework 4.8"], "removed": [".NET Framework 4.7.2"]}
//     ]
//   }
std::string FormatDiffJson(const std::vector<ListDiff>& diff);

}  // namespace runvane::scan_cli
