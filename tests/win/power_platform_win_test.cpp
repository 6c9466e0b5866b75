// The Win32 power platform, with only the calls that change nothing on the
// machine: the probes, the shutdown privilege of this test's own token and
// the execution state of this thread. Nothing here locks,
// suspends, logs off or shuts down.
#include "power/power_platform_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/win/unique_handle_win.h"
#include "power/power_actions.h"

namespace runvane::power {
namespace {

// Whether SeShutdownPrivilege is enabled in this process's token; empty
// when the token cannot be read.
std::optional<bool> ShutdownPrivilegeEnabled() {
  platform::UniqueKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return std::nullopt;
  LUID luid{};
  if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &luid)) return std::nullopt;
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), size, &size)) return std::nullopt;
  const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
    const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
    if (p.Luid.LowPart == luid.LowPart && p.Luid.HighPart == luid.HighPart) {
      return (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
  }
  return false;
}

// Sets SeShutdownPrivilege of this process's token on or off; false when
// the token cannot be changed.
bool SetShutdownPrivilege(bool enabled) {
  platform::UniqueKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put())) return false;
  TOKEN_PRIVILEGES change{};
  change.PrivilegeCount = 1;
  if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &change.Privileges[0].Luid)) return false;
  change.Privileges[0].Attributes = enabled ? SE_PRIVILEGE_ENABLED : 0;
  return AdjustTokenPrivileges(token.get(), FALSE, &change, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
}

TEST(Win32PowerPlatform, EnablesTheShutdownPrivilegeOfItsOwnToken) {
  // Off first, so that only the platform's call can turn it on.
  ASSERT_TRUE(SetShutdownPrivilege(false));
  ASSERT_EQ(ShutdownPrivilegeEnabled(), false);
  Win32PowerPlatform p;
  p.EnableShutdownPrivilege();
  EXPECT_EQ(ShutdownPrivilegeEnabled(), true);
}

// Wine answers the probes with fixed values (wine-notes.md): sleep not
// allowed, hibernation allowed, on mains power, and no power policies.
// Each probe must reach its own function and pass its answer on unchanged.
TEST(Win32PowerPlatform, ProbesPassOnWinesDocumentedAnswers) {
  Win32PowerPlatform p;
  EXPECT_EQ(p.IsPwrSuspendAllowed(), false);
  EXPECT_EQ(p.IsPwrHibernateAllowed(), true);
  EXPECT_EQ(p.AcLineStatus(), std::optional<std::uint8_t>(1));
  EXPECT_FALSE(p.CurrentPowerPolicies().has_value());
}

// SetThreadExecutionState answers with the state it replaces: the state our
// call set is read back by the next call.
TEST(Win32PowerPlatform, KeepAwakeRequestsReachTheExecutionState) {
  Win32PowerPlatform p;
  SetKeepAwake(p, true);
  EXPECT_EQ(::SetThreadExecutionState(ES_CONTINUOUS), static_cast<EXECUTION_STATE>(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
  SetKeepAwake(p, false);
  EXPECT_EQ(::SetThreadExecutionState(ES_CONTINUOUS), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
}

}  // namespace
}  // namespace runvane::power
