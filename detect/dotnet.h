// .NET Framework versions, service packs, .NET shared runtimes and
// .NET-related uninstall entries, for the .NET list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "detect/detectors.h"

namespace runvane::detect {

// The framework name for a v4 "Release" number: an exact match in the release
// table, else ".NET Framework 4.5+" (528041 is not 4.8).
std::string NetReleaseName(std::int32_t release);

// The display line for a selected uninstall name after its clean-up, or the
// empty text when the entry is not selected or is skipped.
std::string DotNetUninstallLine(std::string_view displayName);

}  // namespace runvane::detect
