/*
 * Implements the power platform interface with direct Win32 calls. The kernel32, user32 and
 * advapi32 calls are made straight. Every PowrProf entry point goes through one lazily loaded
 * module handle and a lookup by name, so a missing export makes a probe empty and the suspend call
 * do nothing. No method keeps state of its own beyond that module handle.
 */
#include "power/power_platform_win.h"

#include <powrprof.h>

#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::power {
namespace {

using platform::LookUpFunction;

// PowrProf is not on every system (and not linked statically): each entry
// point is looked up when first used.
HMODULE PowrProf() {
  // Loaded at most once, on the first call, by the static's initialization; the handle is kept for
  // the life of the process.
  static const HMODULE module = LoadLibraryW(L"powrprof.dll");
  return module;
}

using BoolProbeFn = BOOLEAN(WINAPI*)();
using GetPoliciesFn = BOOLEAN(WINAPI*)(PGLOBAL_POWER_POLICY, PPOWER_POLICY);
using SetSuspendStateFn = BOOLEAN(WINAPI*)(BOOLEAN, BOOLEAN, BOOLEAN);

std::optional<bool> CallProbe(const char* name) {
  // A missing export makes the probe empty rather than false, so callers can tell unknown from
  // disallowed.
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
  // The user part's idle time-outs, ULONG seconds, are cast to the signed width that IdleTimeouts
  // declares.
  return IdleTimeouts{static_cast<std::int32_t>(policy.user.IdleTimeoutAc),
                      static_cast<std::int32_t>(policy.user.IdleTimeoutDc)};
}

void Win32PowerPlatform::PostMonitorPower(WindowHandle target, int state) {
  PostMessageW(reinterpret_cast<HWND>(target), WM_SYSCOMMAND, SC_MONITORPOWER, static_cast<LPARAM>(state));
}

void Win32PowerPlatform::LockWorkStation() { ::LockWorkStation(); }

void Win32PowerPlatform::SetSuspendState(bool hibernate, bool forceCritical, bool disableWakeEvent) {
  const auto fn = LookUpFunction<SetSuspendStateFn>(PowrProf(), "SetSuspendState");
  // Without the export the call is skipped silently, in line with the interface's unchecked
  // actions.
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
  // FALSE keeps every other privilege as it is and changes only the one listed; the outcome is not
  // examined.
  AdjustTokenPrivileges(token.get(), FALSE, &wanted, sizeof previous, &previous, &previousSize);
}

void Win32PowerPlatform::ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) { ::ExitWindowsEx(flags, reason); }

}  // namespace runvane::power
