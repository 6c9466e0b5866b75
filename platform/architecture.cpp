/*
 * Turns what a machine reports into one of three Windows architectures and into the text shown for
 * each. GetWindowsArchitecture passes the machine's WOW64 flag and native machine to
 * ChooseArchitecture, and ArchitectureText turns the result into its label.
 */
#include "platform/architecture.h"

namespace runvane::platform {

WindowsArchitecture ChooseArchitecture(bool wow64, std::optional<std::uint16_t> nativeMachine) {
  switch (nativeMachine.value_or(0)) {
    case kMachineArm64:
      return WindowsArchitecture::Arm64;
    case kMachineX64:
      return WindowsArchitecture::X64;
    case kMachineX86:
      return WindowsArchitecture::X86;
    default:
      return wow64 ? WindowsArchitecture::X64 : WindowsArchitecture::X86;
  }
}

WindowsArchitecture GetWindowsArchitecture(const Machine& m) {
  return ChooseArchitecture(m.IsWow64(), m.NativeMachine());
}

std::string_view ArchitectureText(WindowsArchitecture architecture) {
  switch (architecture) {
    case WindowsArchitecture::Arm64:
      return "64-bit (ARM64)";
    case WindowsArchitecture::X64:
      return "64-bit (x64)";
    case WindowsArchitecture::X86:
      // X86 breaks out to the return after the switch, so any value the cases do not name also
      // reads as 32-bit.
      break;
  }
  return "32-bit (x86)";
}

}  // namespace runvane::platform
