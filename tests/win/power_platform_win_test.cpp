// The Win32 power platform, with only the calls that change nothing on the
// machine: the probes, the shutdown privilege of this test's own token and
// the execution state of this thread. Nothing here locks,
// suspends, logs off or shuts down.
#include "power/power_platform_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/win/unique_handle_win.h"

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

TEST(Win32PowerPlatform, EnablesTheShutdownPrivilegeOfItsOwnToken) {
  Win32PowerPlatform p;
  p.EnableShutdownPrivilege();
  const auto enabled = ShutdownPrivilegeEnabled();
  ASSERT_TRUE(enabled.has_value());
  EXPECT_TRUE(*enabled);
}

TEST(Win32PowerPlatform, ProbesAnswerFromPowrProfAndThePowerStatus) {
  Win32PowerPlatform p;
  // PowrProf is on every supported Windows (and in Wine): the probes answer.
  EXPECT_TRUE(p.IsPwrSuspendAllowed().has_value());
  EXPECT_TRUE(p.IsPwrHibernateAllowed().has_value());
  const auto acLine = p.AcLineStatus();
  ASSERT_TRUE(acLine.has_value());
  EXPECT_TRUE(*acLine == 0 || *acLine == 1 || *acLine == 255) << int(*acLine);
}

TEST(Win32PowerPlatform, ClearingTheKeepAwakeRequestSucceeds) {
  Win32PowerPlatform p;
  p.SetThreadExecutionState(0x80000000u);  // ES_CONTINUOUS alone: no request
  EXPECT_NE(SetThreadExecutionState(ES_CONTINUOUS), 0u);
}

}  // namespace
}  // namespace runvane::power
