// The legacy catalogue: older or auxiliary runtimes, frameworks, codecs and
// players found among the uninstall entries of the machine and of the user,
// then the DirectX and XNA lines, for the legacy list.
#pragma once

#include <string>
#include <string_view>

#include "detect/detectors.h"

namespace runvane::detect {

// The clean-up of a display name, also used for the XNA fallback lines:
// "NVIDIA PhysX System Software 9.21.0713" -> "nVIDIA PhysX 9.21.0713".
std::string CleanLegacyName(std::string_view name);

// The 1-based catalogue row whose keyword is the first to occur in the name
// (case ignored), or 0: "K-Lite Mega Codec Pack 17.9.3" -> 51.
int LegacyCatalogRow(std::string_view name);

// True when "Comments" marks an entry as a part of the PhysX driver package
// ("PhysX Driver & Engines: ..."); such entries are ignored.
bool HasPhysXComponentMark(std::string_view comments);

// The line for an uninstall entry, or the empty text when no row matches,
// the row's rule excludes the name, or nothing is left after the clean-up:
// "Java 8 Update 391 (64-bit)" -> "Java 8 Update 391"; "Java Auto Updater" -> "".
std::string LegacyEntryLine(std::string_view displayName, std::string_view comments);

}  // namespace runvane::detect
