// The Control Panel menu: nineteen applets, consoles and system pages, each
// one command line started as a new process, with a variant on Windows 2000
// and before Vista where the classic tool differs. Two captions gain an
// asterisk on the Windows versions where the classic applet moved.
//
// Each program is named by its full path in the system folder (the Windows
// folder for explorer.exe), in quotes: a bare "control.exe" would also be
// looked for in the program's own folder and the current folder first, so a
// file of that name beside runvane.exe (in Downloads, say) would run instead.
#pragma once

#include <string>

#include "commands/command_context.h"
#include "commands/startup_caps.h"
#include "desktop/desktop.h"
#include "platform/machine.h"

namespace runvane::launchers {

inline constexpr int kControlPanelItemCount = 19;

// The caption in the window layout: "Display Properties" for 4. Null
// outside 0..18.
const char* ControlPanelLayoutCaption(int index);

// True for the items whose caption start-up sets from the Windows version
// (4 and 16).
bool ControlPanelCaptionFollowsVersion(int index);

// The caption for this run: "Display Properties*" from Windows 10 on,
// "System Properties*" from Windows 11 on, else the layout's.
std::string ControlPanelCaption(const StartupCaps& caps, int index);

// The command line of an item: "\"C:\Windows\system32\control.exe\" desk.cpl";
// on Windows 2000 "\"C:\WINNT\system32\mmc.exe\" \"C:\WINNT\system32\compmgmt.msc\"".
// Empty outside 0..18.
std::string ControlPanelCommandLine(const platform::Machine& m, const StartupCaps& caps, int index);

// "Error: The system cannot find the file specified."
std::string StartErrorText(const desktop::StartResult& result);

// Starts the item's command line, shown normally, without waiting. True when
// the process started; false after the "Error: " box (or for an index outside
// the menu, with no box).
bool LaunchControlPanelItem(const platform::Machine& m, const StartupCaps& caps, desktop::Desktop& d, int index);

// Control Panel > item `index`; the result of the launch is not needed.
void ControlPanelMenuCommand(CommandContext& c, int index);

}  // namespace runvane::launchers
