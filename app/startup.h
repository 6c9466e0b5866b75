// The portable decisions of start-up: what the command line says and whether
// the Windows version is supported. The two Control Panel captions that
// depend on the version are the Control Panel table's (launchers/).
#pragma once

#include <string>
#include <string_view>

#include "desktop/desktop.h"

namespace runvane {

// The command line without the program's own path (quoted or not), blanks at
// both ends removed: "\"C:\\Apps\\runvane.exe\"  -rst0 " gives "-rst0".
std::string CommandLineArguments(std::string_view fullCommandLine);

// The leading decimal number of the version text is at least 5 (Windows
// 2000): "5.0.2195" passes, "4.0.1381" and "Unknown" do not.
bool IsSupportedWindowsVersion(const std::string& versionText);

inline constexpr const char* kUnsupportedVersionText =
    "Unsupported Windows Version (Requires Windows 2000 or newer to run this application!)";
// The box that tells so before the program ends: kUnsupportedVersionText
// under the title "Runvane", an exclamation mark and OK.
desktop::MessageBoxSpec UnsupportedVersionBox();

// The Power menu items whose enabling Main sets.
inline constexpr int kPowerSleepIndex = 5;
inline constexpr int kPowerHibernateIndex = 6;

}  // namespace runvane
