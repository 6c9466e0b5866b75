// The platform calls behind the power actions and the command line, so that
// the decisions (which call, in which order, with which arguments) are plain
// code that tests drive with a recording fake. The Win32 implementation is
// power/power_platform_win.cpp; tests never reach the real machine's power.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace runvane::power {

// A window handle as a number: 0 is "no window", -1 the value the monitor
// command posts to when it has no window of its own.
using WindowHandle = std::intptr_t;

enum class MessageIcon { Stop, Question, Exclamation, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No, Dismissed };

struct MessageBoxSpec {
  std::string title;
  std::string text;  // CR LF line breaks
  MessageIcon icon = MessageIcon::Information;
  MessageButtons buttons = MessageButtons::Ok;
  bool secondButtonDefault = false;  // Yes/No with No as the default button
};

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
  virtual void ProcessPendingMessages() = 0;
  // PostMessage(target, WM_SYSCOMMAND, SC_MONITORPOWER, state).
  virtual void PostMonitorPower(WindowHandle target, int state) = 0;
  virtual void LockWorkStation() = 0;
  virtual void SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) = 0;
  virtual void SetThreadExecutionState(std::uint32_t flags) = 0;
  // Opens the process token (TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY), looks up
  // SeShutdownPrivilege and enables it; stops quietly at the first failure.
  virtual void EnableShutdownPrivilege() = 0;
  virtual void ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) = 0;

  // A modal message box; Dismissed when it could not be shown.
  virtual MessageAnswer ShowMessage(const MessageBoxSpec& box) = 0;
};

}  // namespace runvane::power
