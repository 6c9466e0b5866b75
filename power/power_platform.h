// The platform calls behind the power actions and the command line, so that
// the decisions (which call, in which order, with which arguments) are plain
// code that tests drive with a recording fake. Message boxes and the message
// pump are the desktop's (desktop/desktop.h). The Win32 implementation is
// power/power_platform_win.cpp; tests never reach the real machine's power.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "desktop/desktop.h"

namespace runvane::power {

using desktop::WindowHandle;

// The idle time-outs of the active power scheme's user part, in seconds
// (0 = never), as signed 32-bit numbers.
struct IdleTimeouts {
  std::int32_t ac = 0;
  std::int32_t dc = 0;
};

class PowerPlatform {
 public:
  virtual ~PowerPlatform() = default;

  // --- Probes. Empty when the function is missing or the call fails.
  virtual std::optional<bool> IsPwrSuspendAllowed() = 0;
  virtual std::optional<bool> IsPwrHibernateAllowed() = 0;
  // GetSystemPowerStatus's ACLineStatus: 0 battery, 1 mains, 255 unknown.
  virtual std::optional<std::uint8_t> AcLineStatus() = 0;
  virtual std::optional<IdleTimeouts> CurrentPowerPolicies() = 0;

  // --- Actions. Results are not examined by any caller, so none is returned.
  // PostMessage(target, WM_SYSCOMMAND, SC_MONITORPOWER, state).
  virtual void PostMonitorPower(WindowHandle target, int state) = 0;
  virtual void LockWorkStation() = 0;
  virtual void SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) = 0;
  virtual void SetThreadExecutionState(std::uint32_t flags) = 0;
  // Opens the process token (TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY), looks up
  // SeShutdownPrivilege and enables it; stops quietly at the first failure.
  virtual void EnableShutdownPrivilege() = 0;
  virtual void ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) = 0;
};

}  // namespace runvane::power
