// The power platform on the running Windows: user32, kernel32, advapi32 and
// PowrProf (looked up at run time, so a system without it only loses the
// probes and the suspend call).
#pragma once

#include <windows.h>

#include "power/power_platform.h"

namespace runvane::power {

class Win32PowerPlatform final : public PowerPlatform {
 public:
  std::optional<bool> IsPwrSuspendAllowed() override;
  std::optional<bool> IsPwrHibernateAllowed() override;
  std::optional<std::uint8_t> AcLineStatus() override;
  std::optional<IdleTimeouts> CurrentPowerPolicies() override;
  void PostMonitorPower(WindowHandle target, int state) override;
  void LockWorkStation() override;
  void SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) override;
  void SetThreadExecutionState(std::uint32_t flags) override;
  void EnableShutdownPrivilege() override;
  void ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) override;
};

}  // namespace runvane::power
