// Where a list line came from: the registry value (or key) or the file a
// detector read to decide it. Only built when the list keeps it (--explain);
// a plain scan never makes one.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace runvane::detect {

struct Evidence {
  enum class Kind { RegistryValue, RegistryKey, File };
  Kind kind = Kind::RegistryValue;
  platform::RegRoot root = platform::RegRoot::LocalMachine;
  // The key path as read ("SOFTWARE\WOW6432Node\...", no trailing backslash),
  // or the probed file's path.
  std::string path;
  // The value's name; empty for the default value.
  std::string valueName;
  // True when the line is a fallback because the value was not there
  // ("DirectX (Unknown)").
  bool missing = false;

  static Evidence Value(platform::RegRoot root, std::string_view keyPath, std::string_view valueName);
  // A key whose name is the line's text (an XNA version key without a default value).
  static Evidence Key(platform::RegRoot root, std::string_view keyPath);
  static Evidence File(std::string_view path);
  static Evidence MissingValue(platform::RegRoot root, std::string_view keyPath, std::string_view valueName);

  bool operator==(const Evidence&) const = default;
};

// One line of --explain without its indentation:
//   "from HKLM (32-bit view) SOFTWARE\WOW6432Node\...\{GUID} : DisplayName"
//   "from HKLM (native view) SOFTWARE\Microsoft\XNA\Framework\v4.0 : (default)"
//   "from file C:\Windows\SysNative\d3d12.dll"
// The view is the 32-bit one when the path goes through WOW6432Node, which is
// how the detectors reach it on 64-bit Windows.
std::string DescribeEvidence(const Evidence& e);

}  // namespace runvane::detect
