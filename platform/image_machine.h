// Processor types as the PE file header and IsWow64Process2 number them
// (IMAGE_FILE_MACHINE_*): the PE reader's and the machine's one list.
#pragma once

#include <cstdint>

namespace runvane::platform {

enum ImageFileMachine : std::uint16_t {
  kMachineX86 = 0x014C,
  kMachineX64 = 0x8664,
  kMachineArm64 = 0xAA64,
};

}  // namespace runvane::platform
