// Power actions: the action codes shared by the Power menu and the command
// line, the capability probes behind Sleep and Hibernate, and the Power menu
// command with its confirmation.
#pragma once

#include <cstdint>
#include <string>

#include "desktop/desktop.h"
#include "power/power_platform.h"

namespace runvane::power {

// Monitor states, the lParam of SC_MONITORPOWER.
inline constexpr int kMonitorOn = -1;
inline constexpr int kMonitorStandby = 1;
inline constexpr int kMonitorOff = 2;

// ExitWindowsEx flags.
inline constexpr std::uint32_t kEwxLogoff = 0;
inline constexpr std::uint32_t kEwxShutdown = 1;
inline constexpr std::uint32_t kEwxReboot = 2;
inline constexpr std::uint32_t kEwxForce = 4;
inline constexpr std::uint32_t kEwxPowerOff = 8;

// SetThreadExecutionState flags.
inline constexpr std::uint32_t kEsContinuous = 0x80000000u;
inline constexpr std::uint32_t kEsSystemRequired = 0x00000001u;

// "Lock Workstation" for 1 ... "Power Off (Forced)" for 11, else
// "Unknown Action".
std::string PowerActionName(int code);

// Carries out one action code (1..11); any other code does nothing.
void DoPowerAction(PowerPlatform& p, int code);

// Lets pending messages run once, then posts the monitor command to the
// window, or to the handle value -1 when the window is 0.
void SetMonitorPower(PowerPlatform& p, desktop::Desktop& d, WindowHandle window, int state);

void SetKeepAwake(PowerPlatform& p, bool systemRequired);

bool CanSuspend(PowerPlatform& p);
bool CanHibernate(PowerPlatform& p);
// True when the active scheme sends the machine to sleep after some idle
// time on the current power source (mains when AC status is 1, else battery).
bool SleepTimerActive(PowerPlatform& p);

// What a Power menu index does. Separator indices (3, 7, 10, 13, 16) and
// indices outside the menu do nothing.
struct PowerMenuAction {
  enum class Kind { None, Monitor, Action } kind = Kind::None;
  int value = 0;         // the monitor state or the action code
  bool confirm = false;  // ask before acting
};
PowerMenuAction PowerMenuActionAt(int index);

// "Are you sure you want to Restart (Forced) ?\r\n\r\nAny unsaved work will be lost."
std::string PowerConfirmationText(int code);

// The Power menu command for the clicked item's index; `mainWindow` is the
// window the monitor commands are posted to.
void PowerMenuCommand(PowerPlatform& p, desktop::Desktop& d, WindowHandle mainWindow, int index);

}  // namespace runvane::power
