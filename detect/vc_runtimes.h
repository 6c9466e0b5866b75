// Visual C++ redistributables from the uninstall entries, and the C runtime
// DLLs older than 2005 found in the system folders, for the VC++ list.
#pragma once

#include <string>
#include <string_view>

#include "detect/detectors.h"

namespace runvane::detect {

// The line for an uninstall name, or the empty text when the entry is not a
// Visual C++ entry or is a Minimum/Additional part without a known year:
// "Microsoft Visual C++ 2022 X64 Minimum Runtime - 14.38.33130"
//   -> "Visual C++ 2022 (x64) Minimum".
std::string VcUninstallLine(std::string_view displayName);

}  // namespace runvane::detect
