// A power platform that records every call as one line of text and answers
// the probes from its settings. A FakeDesktop made with `calls` writes its
// boxes and message pumps into the same log. Nothing here reaches the
// machine the tests run on.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "power/power_platform.h"

namespace runvane::power {

class FakePowerPlatform : public PowerPlatform {
 public:
  std::optional<bool> suspendAllowed = true;
  std::optional<bool> hibernateAllowed = true;
  std::optional<std::uint8_t> acLine = 1;
  std::optional<IdleTimeouts> policies = IdleTimeouts{900, 600};

  std::vector<std::string> calls;

  std::optional<bool> IsPwrSuspendAllowed() override { return Record("IsPwrSuspendAllowed"), suspendAllowed; }
  std::optional<bool> IsPwrHibernateAllowed() override { return Record("IsPwrHibernateAllowed"), hibernateAllowed; }
  std::optional<std::uint8_t> AcLineStatus() override { return Record("GetSystemPowerStatus"), acLine; }
  std::optional<IdleTimeouts> CurrentPowerPolicies() override { return Record("GetCurrentPowerPolicies"), policies; }
  void PostMonitorPower(WindowHandle target, int state) override {
    Record("PostMessage(" + std::to_string(target) + ", WM_SYSCOMMAND, SC_MONITORPOWER, " + std::to_string(state) +
           ")");
  }
  void LockWorkStation() override { Record("LockWorkStation()"); }
  void SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) override {
    Record("SetSuspendState(" + Bool(hibernate) + ", " + Bool(forceCritical) + ", " + Bool(disableWakeEvent) + ")");
  }
  void SetThreadExecutionState(std::uint32_t flags) override {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", flags);
    Record(std::string("SetThreadExecutionState(") + hex + ")");
  }
  void EnableShutdownPrivilege() override { Record("EnableShutdownPrivilege()"); }
  void ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) override {
    Record("ExitWindowsEx(" + std::to_string(flags) + ", " + std::to_string(reason) + ")");
  }
  // The calls that change something: every call but the probes (message
  // boxes and message pumps of a desktop sharing the log count as changes).
  std::vector<std::string> Actions() const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      if (c.rfind("Is", 0) != 0 && c.rfind("Get", 0) != 0) out.push_back(c);
    }
    return out;
  }

 private:
  void Record(std::string call) { calls.push_back(std::move(call)); }
  static std::string Bool(bool b) { return b ? "TRUE" : "FALSE"; }
};

}  // namespace runvane::power
