// The power platform on the running Windows: user32, kernel32, advapi32 and
// PowrProf (looked up at run time, so a system without it only loses the
// probes and the suspend call).
#pragma once

#include <windows.h>

#include <functional>

#include "power/power_platform.h"

namespace runvane::power {

class Win32PowerPlatform final : public PowerPlatform {
 public:
  using MessagePreview = std::function<bool(const MSG&)>;

  // `owner` owns the message boxes (null: none).
  explicit Win32PowerPlatform(HWND owner = nullptr) : owner_(owner) {}
  void SetOwner(HWND owner) { owner_ = owner; }
  // Messages the preview claims (true) are not dispatched while pending
  // messages are processed: the window's key preview.
  void SetMessagePreview(MessagePreview preview) { preview_ = std::move(preview); }

  std::optional<bool> IsPwrSuspendAllowed() override;
  std::optional<bool> IsPwrHibernateAllowed() override;
  std::optional<std::uint8_t> AcLineStatus() override;
  std::optional<IdleTimeouts> CurrentPowerPolicies() override;
  void ProcessPendingMessages() override;
  void PostMonitorPower(WindowHandle target, int state) override;
  void LockWorkStation() override;
  void SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) override;
  void SetThreadExecutionState(std::uint32_t flags) override;
  void EnableShutdownPrivilege() override;
  void ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) override;
  MessageAnswer ShowMessage(const MessageBoxSpec& box) override;

 private:
  HWND owner_;
  MessagePreview preview_;
};

// Lets the thread's pending window messages run once, as the scan and the
// monitor command do before they go on.
void PumpPendingMessages(const Win32PowerPlatform::MessagePreview& preview = {});

// A modal message box with the owner given; the flags follow what the box
// describes (icon, buttons, default button). Shared with the start-up code.
MessageAnswer ShowMessageBox(HWND owner, const MessageBoxSpec& box);

}  // namespace runvane::power
