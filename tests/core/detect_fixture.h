// Small machines for the detector tests: registry values built in place and
// a detector's sorted lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/collation.h"
#include "common/text.h"
#include "detect/uninstall.h"
#include "platform/snapshot/snapshot_machine.h"
#include "scan/result_list.h"

namespace runvane::detect::testing {

inline platform::RegValue Sz(std::string_view s) {
  auto bytes = Utf16ToLeBytes(Utf8ToUtf16(s));
  bytes.insert(bytes.end(), {0, 0});
  return {platform::kRegSz, bytes};
}

inline platform::RegValue ExpandSz(std::string_view s) {
  auto value = Sz(s);
  value.type = platform::kRegExpandSz;
  return value;
}

inline platform::RegValue Dword(std::uint32_t v) {
  return {platform::kRegDword,
          {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
           static_cast<std::uint8_t>(v >> 24)}};
}

constexpr auto kHklm = platform::RegRoot::LocalMachine;
constexpr auto kHkcu = platform::RegRoot::CurrentUser;

// One uninstall entry: <path>\<key> with its "DisplayName".
inline void AddUninstall(platform::SnapshotMachine& m, platform::RegRoot root, std::string_view path,
                         std::string_view key, std::string_view name) {
  m.Registry().SetValue(root, std::string(path) + "\\" + std::string(key), "DisplayName", Sz(name));
}

template <typename Detector>
std::vector<std::string> Lines(Detector detect, const platform::Machine& m) {
  ResultList list(CompareLikeWindows);
  detect(m, list);
  return list.Lines();
}

// The lines in the list's order, so that a test can write them as a set.
inline std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return CompareLikeWindows(a, b) < 0; });
  return lines;
}

}  // namespace runvane::detect::testing
