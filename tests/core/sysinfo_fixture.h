// Small machines for the information-text tests: the registry values the
// texts read, set in place.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "detect_fixture.h"
#include "platform/snapshot/snapshot_machine.h"

namespace runvane::sysinfo::testing {

using detect::testing::Dword;
using detect::testing::Sz;

constexpr std::string_view kBiosKey = "HARDWARE\\DESCRIPTION\\System\\BIOS";
constexpr std::string_view kSystemKey = "HARDWARE\\DESCRIPTION\\System";
constexpr std::string_view kCpuKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr std::string_view kMemoryKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management";
constexpr std::string_view kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// REG_MULTI_SZ of the lines of `lines`, parted by "|": "a|b" is "a", "b";
// "" is an empty multi-string. Each string ends in a NUL, the list in one more.
inline platform::RegValue MultiSz(std::string_view lines) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t start = 0; !lines.empty() && start <= lines.size();) {
    const std::size_t bar = std::min(lines.find('|', start), lines.size());
    const auto wide = Utf16ToLeBytes(Utf8ToUtf16(lines.substr(start, bar - start)));
    bytes.insert(bytes.end(), wide.begin(), wide.end());
    bytes.insert(bytes.end(), {0, 0});
    start = bar + 1;
  }
  bytes.insert(bytes.end(), {0, 0});
  return {platform::kRegMultiSz, bytes};
}

inline void SetHklm(platform::SnapshotMachine& m, std::string_view key, std::string_view name,
                    platform::RegValue value) {
  m.Registry().SetValue(platform::RegRoot::LocalMachine, key, name, std::move(value));
}

}  // namespace runvane::sysinfo::testing
