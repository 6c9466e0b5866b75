// Which Windows the program runs on: x86, x64 or ARM64. This 32-bit
// program sees WOW64 on both 64-bit kinds, so IsWow64 alone would call an
// ARM64 machine x64; the native machine tells them apart where Windows
// reports it (Windows 10 1511 and later).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/machine.h"

namespace runvane::platform {

enum class WindowsArchitecture { X86, X64, Arm64 };

// The native machine decides when it names one of the three (0xAA64:
// ARM64); without it, or for any other machine, WOW64 means x64.
WindowsArchitecture ChooseArchitecture(bool wow64, std::optional<std::uint16_t> nativeMachine);

WindowsArchitecture GetWindowsArchitecture(const Machine& m);

// The OS text's value: "32-bit (x86)", "64-bit (x64)", "64-bit (ARM64)".
std::string_view ArchitectureText(WindowsArchitecture architecture);

}  // namespace runvane::platform
