// Facts about the hardware as Windows reports it through plain system
// calls. Each field is empty when its call failed or the function is
// missing (GetPerformanceInfo on Windows 2000).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace runvane::platform {

// GetPerformanceInfo (PERFORMANCE_INFORMATION), the fields the page-file
// estimate needs. Commit limit and physical total count pages.
struct PerformanceInfo {
  std::uint64_t commitLimit = 0;    // 6'291'456 pages: RAM plus every page file
  std::uint64_t physicalTotal = 0;  // 4'194'304 pages
  std::uint64_t pageSize = 0;       // 4096 bytes
};

struct HardwareFacts {
  std::optional<std::uint32_t> processorCount;      // GetSystemInfo: logical processors, 8
  std::optional<bool> hypervisorPresent;            // CPUID leaf 1, ECX bit 31
  std::optional<std::uint64_t> totalPhysicalBytes;  // GlobalMemoryStatusEx: 17'179'869'184
  std::optional<PerformanceInfo> performance;       // GetPerformanceInfo (kernel32, else psapi)
  std::optional<std::uint8_t> acLineStatus;         // GetSystemPowerStatus: 0 battery, 1 AC, 255 unknown
  // EnumDisplayDevicesA, adapter 0: its description, "NVIDIA GeForce GTX 1660 SUPER".
  std::optional<std::string> displayDeviceString;
};

}  // namespace runvane::platform
