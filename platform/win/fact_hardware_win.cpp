// The hardware facts of the live machine: plain system calls, no WMI.
#include <windows.h>
// After windows.h: psapi.h needs its types.
#include <cpuid.h>
#include <psapi.h>

#include "platform/win/fact_readers_win.h"
#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::platform {
namespace {

std::optional<bool> QueryHypervisorBit() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // False when the processor has no leaf 1 (or no CPUID at all).
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return std::nullopt;
  return (ecx & (1u << 31)) != 0;
}

std::optional<PerformanceInfo> QueryPerformanceInfo() {
  // Windows 7 and later export it from kernel32 as K32GetPerformanceInfo;
  // XP and Vista have it in psapi.dll only; Windows 2000 not at all.
  using GetPerformanceInfoFn = BOOL(WINAPI*)(PERFORMANCE_INFORMATION*, DWORD);
  auto fn = LookUpFunction<GetPerformanceInfoFn>(GetModuleHandleW(L"kernel32"), "K32GetPerformanceInfo");
  UniqueModule psapi;
  if (fn == nullptr) {
    psapi.reset(LoadLibraryW(L"psapi.dll"));
    fn = LookUpFunction<GetPerformanceInfoFn>(psapi.get(), "GetPerformanceInfo");
  }
  if (fn == nullptr) return std::nullopt;
  PERFORMANCE_INFORMATION info = {};
  info.cb = sizeof(info);  // 56 bytes in a 32-bit process
  if (!fn(&info, sizeof(info))) return std::nullopt;
  return PerformanceInfo{info.CommitLimit, info.PhysicalTotal, info.PageSize};
}

std::optional<std::string> QueryFirstDisplayDevice() {
  DISPLAY_DEVICEW device = {};
  device.cb = sizeof(device);
  if (!EnumDisplayDevicesW(nullptr, 0, &device, 0)) return std::nullopt;
  device.DeviceString[ARRAYSIZE(device.DeviceString) - 1] = L'\0';
  return FromWide(device.DeviceString);
}

}  // namespace

HardwareFacts ReadHardwareFacts() {
  HardwareFacts facts;
  SYSTEM_INFO system = {};
  GetSystemInfo(&system);
  facts.processorCount = system.dwNumberOfProcessors;
  facts.hypervisorPresent = QueryHypervisorBit();

  MEMORYSTATUSEX memory = {};
  memory.dwLength = sizeof(memory);
  if (GlobalMemoryStatusEx(&memory)) facts.totalPhysicalBytes = memory.ullTotalPhys;
  facts.performance = QueryPerformanceInfo();

  SYSTEM_POWER_STATUS power = {};
  if (GetSystemPowerStatus(&power)) facts.acLineStatus = power.ACLineStatus;
  facts.displayDeviceString = QueryFirstDisplayDevice();
  return facts;
}

std::optional<std::uint64_t> MeasureCompressedFileSize(std::string_view path) {
  DWORD high = 0;
  const DWORD low = GetCompressedFileSizeW(ToWide(path).c_str(), &high);
  // INVALID_FILE_SIZE is also the low half of a real size; the error code
  // tells them apart.
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return std::nullopt;
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

}  // namespace runvane::platform
