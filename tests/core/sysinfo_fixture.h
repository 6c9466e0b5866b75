// Small machines for the information-text tests: the registry values the
// texts read, set in place.
#pragma once

#include <initializer_list>
#include <string_view>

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

// REG_MULTI_SZ: each string with its NUL, and one more at the end.
inline platform::RegValue MultiSz(std::initializer_list<std::string_view> strings) {
  std::vector<std::uint8_t> bytes;
  for (std::string_view s : strings) {
    auto one = Utf16ToLeBytes(Utf8ToUtf16(s));
    bytes.insert(bytes.end(), one.begin(), one.end());
    bytes.insert(bytes.end(), {0, 0});
  }
  bytes.insert(bytes.end(), {0, 0});
  return {platform::kRegMultiSz, bytes};
}

inline void SetHklm(platform::SnapshotMachine& m, std::string_view key, std::string_view name,
                    platform::RegValue value) {
  m.Registry().SetValue(platform::RegRoot::LocalMachine, key, name, std::move(value));
}

}  // namespace runvane::sysinfo::testing
