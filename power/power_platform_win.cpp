#include "power/power_platform_win.h"

#include <powrprof.h>

#include "platform/unique_handle_win.h"
#include "platform/wide_text_win.h"

namespace runvane::power {
namespace {

using platform::LookUpFunction;
using platform::ToWide;

// PowrProf is not on every system (and not linked statically): each entry
// point is looked up when first used.
HMODULE PowrProf() {
  static const HMODULE module = LoadLibraryW(L"powrprof.dll");
  return module;
}

using BoolProbeFn = BOOLEAN(WINAPI*)();
using GetPoliciesFn = BOOLEAN(WINAPI*)(PGLOBAL_POWER_POLICY, PPOWER_POLICY);
using SetSuspendStateFn = BOOLEAN(WINAPI*)(BOOLEAN, BOOLEAN, BOOLEAN);

std::optional<bool> CallProbe(const char* name) {
  const auto fn = LookUpFunction<BoolProbeFn>(PowrProf(), name);
  if (!fn) return std::nullopt;
  return fn() != FALSE;
}

}  // namespace

std::optional<bool> Win32PowerPlatform::IsPwrSuspendAllowed() { return CallProbe("IsPwrSuspendAllowed"); }

std::optional<bool> Win32PowerPlatform::IsPwrHibernateAllowed() { return CallProbe("IsPwrHibernateAllowed"); }

std::optional<std::uint8_t> Win32PowerPlatform::AcLineStatus() {
  SYSTEM_POWER_STATUS status{};
  if (!GetSystemPowerStatus(&status)) return std::nullopt;
  return status.ACLineStatus;
}

std::optional<IdleTimeouts> Win32PowerPlatform::CurrentPowerPolicies() {
  const auto fn = LookUpFunction<GetPoliciesFn>(PowrProf(), "GetCurrentPowerPolicies");
  if (!fn) return std::nullopt;
  GLOBAL_POWER_POLICY global{};
  POWER_POLICY policy{};
  if (!fn(&global, &policy)) return std::nullopt;
  return IdleTimeouts{static_cast<std::int32_t>(policy.user.IdleTimeoutAc),
                      static_cast<std::int32_t>(policy.user.IdleTimeoutDc)};
}

void PumpPendingMessages(const Win32PowerPlatform::MessagePreview& preview) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave the quit for the message loop that owns it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (preview && preview(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32PowerPlatform::ProcessPendingMessages() { PumpPendingMessages(preview_); }

void Win32PowerPlatform::PostMonitorPower(WindowHandle target, int state) {
  PostMessageW(reinterpret_cast<HWND>(target), WM_SYSCOMMAND, SC_MONITORPOWER, static_cast<LPARAM>(state));
}

void Win32PowerPlatform::LockWorkStation() { ::LockWorkStation(); }

void Win32PowerPlatform::SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) {
  const auto fn = LookUpFunction<SetSuspendStateFn>(PowrProf(), "SetSuspendState");
  if (fn) fn(hibernate, forceCritical, disableWakeEvent);
}

void Win32PowerPlatform::SetThreadExecutionState(std::uint32_t flags) {
  ::SetThreadExecutionState(static_cast<EXECUTION_STATE>(flags));
}

void Win32PowerPlatform::EnableShutdownPrivilege() {
  platform::UniqueKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put())) return;
  LUID luid{};
  if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &luid)) return;
  TOKEN_PRIVILEGES wanted{};
  wanted.PrivilegeCount = 1;
  wanted.Privileges[0].Luid = luid;
  wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  // Room for the previous state of the one privilege (16 bytes).
  TOKEN_PRIVILEGES previous{};
  DWORD previousSize = sizeof previous;
  AdjustTokenPrivileges(token.get(), FALSE, &wanted, sizeof previous, &previous, &previousSize);
}

void Win32PowerPlatform::ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) { ::ExitWindowsEx(flags, reason); }

MessageAnswer Win32PowerPlatform::ShowMessage(const MessageBoxSpec& box) { return ShowMessageBox(owner_, box); }

MessageAnswer ShowMessageBox(HWND owner, const MessageBoxSpec& box) {
  UINT flags = 0;
  switch (box.icon) {
    case MessageIcon::Stop:
      flags |= MB_ICONHAND;
      break;
    case MessageIcon::Question:
      flags |= MB_ICONQUESTION;
      break;
    case MessageIcon::Exclamation:
      flags |= MB_ICONEXCLAMATION;
      break;
    case MessageIcon::Information:
      flags |= MB_ICONINFORMATION;
      break;
  }
  flags |= box.buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
  if (box.secondButtonDefault) flags |= MB_DEFBUTTON2;
  switch (MessageBoxW(owner, ToWide(box.text).c_str(), ToWide(box.title).c_str(), flags)) {
    case IDOK:
      return MessageAnswer::Ok;
    case IDYES:
      return MessageAnswer::Yes;
    case IDNO:
      return MessageAnswer::No;
    default:
      return MessageAnswer::Dismissed;
  }
}

}  // namespace runvane::power
