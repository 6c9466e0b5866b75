// Which Windows the OS text and the detectors name: x86, x64 or ARM64, from
// WOW64 and the native machine IsWow64Process2 reports where it exists.
#include "platform/architecture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/snapshot/snapshot_machine.h"

namespace runvane::platform {
namespace {

struct ArchitectureCase {
  const char* name;
  bool wow64;
  std::optional<std::uint16_t> nativeMachine;  // empty: no IsWow64Process2
  WindowsArchitecture want;
  const char* text;
};

const ArchitectureCase kCases[] = {
    // Before Windows 10 1511 (and on Windows 2000 to 8.1): WOW64 decides, as before.
    {"no_call_64bit_windows", true, std::nullopt, WindowsArchitecture::X64, "64-bit (x64)"},
    {"no_call_32bit_windows", false, std::nullopt, WindowsArchitecture::X86, "32-bit (x86)"},
    {"x64_native", true, kMachineX64, WindowsArchitecture::X64, "64-bit (x64)"},
    // IsWow64Process answers true for this x86 program on ARM64 as on x64.
    {"arm64_native", true, kMachineArm64, WindowsArchitecture::Arm64, "64-bit (ARM64)"},
    {"x86_windows", false, kMachineX86, WindowsArchitecture::X86, "32-bit (x86)"},
    // A machine the program knows no name for (Itanium, 0x0200): WOW64 decides.
    {"unknown_native_on_64bit", true, std::uint16_t{0x0200}, WindowsArchitecture::X64, "64-bit (x64)"},
    {"unknown_native_on_32bit", false, std::uint16_t{0x01C4}, WindowsArchitecture::X86, "32-bit (x86)"},
};

TEST(WindowsArchitecture, ChosenFromWow64AndTheNativeMachine) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseArchitecture(c.wow64, c.nativeMachine), c.want);
    EXPECT_EQ(ArchitectureText(c.want), c.text);
    SnapshotMachine m;
    m.SetWow64(c.wow64);
    m.SetNativeMachine(c.nativeMachine);
    EXPECT_EQ(GetWindowsArchitecture(m), c.want);
  }
}

}  // namespace
}  // namespace runvane::platform
