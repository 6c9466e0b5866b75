// Rows of WMI classes (namespace root\cimv2) in the order the service
// returns them. A property the service reports as null is empty; a query
// the service refused (stopped, access denied) gives no row list at all.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace runvane::platform {

template <typename Row>
using WmiRows = std::optional<std::vector<Row>>;

// Called after each row is read: the window lets its pending messages run
// there, so that it keeps painting during a slow query.
using WmiItemHook = std::function<void()>;

// Win32_BaseBoard.
struct BaseBoardRow {
  std::optional<std::string> manufacturer;  // "ASUSTeK COMPUTER INC."
  std::optional<std::string> product;       // "PRIME B450M-A"
};

// Win32_SystemEnclosure. ChassisTypes holds SMBIOS enclosure codes (3
// desktop, 10 notebook) as they arrive: Wine sets garbage in the upper 16
// bits (0x010E0002).
struct EnclosureRow {
  std::optional<std::vector<std::uint32_t>> chassisTypes;
};

}  // namespace runvane::platform
