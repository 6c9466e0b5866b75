// The portable decisions of start-up: what the command line says, whether the
// Windows version is supported, and the two captions that depend on it.
#pragma once

#include <string>
#include <string_view>

#include "commands/startup_caps.h"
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

// The Control Panel items that Main captions: index 4 and index 16. The
// asterisk marks the Windows versions where the classic applet moved.
inline constexpr int kDisplayPropertiesIndex = 4;
inline constexpr int kSystemPropertiesIndex = 16;
std::string DisplayPropertiesCaption(const StartupCaps& caps);
std::string SystemPropertiesCaption(const StartupCaps& caps);

// The Power menu items whose enabling Main sets.
inline constexpr int kPowerSleepIndex = 5;
inline constexpr int kPowerHibernateIndex = 6;

}  // namespace runvane
