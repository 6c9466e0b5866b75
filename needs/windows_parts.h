// Windows' own parts by version, as a reference table: the DLLs every
// installation of a Windows version carries in its system folder, and the
// API set names its loader resolves without a file. Names are lower case;
// the table is in needs/windows_parts.cpp.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace runvane::needs {

// A Windows version as major.minor: {5, 0} Windows 2000, {6, 2} Windows 8.
struct WindowsVersion {
  unsigned major = 0;
  unsigned minor = 0;
  auto operator<=>(const WindowsVersion&) const = default;
};

struct WindowsPartRow {
  const char* name;  // "kernel32.dll", "winspool.drv", "api-ms-win-core-synch-l1-2-0.dll"
  WindowsVersion since;
};

// An API set name: "api-ms-win-..." or "ext-ms-...", but not the Universal
// C runtime's "api-ms-win-crt-*", whose files the runtime table judges.
bool IsApiSetName(std::string_view dll);

// The first Windows that carries a DLL ("dwmapi.dll" -> 6.0), or empty when
// the table does not give it to Windows.
std::optional<WindowsVersion> WindowsDllSince(std::string_view dll);

// The first Windows that resolves an API set ("api-ms-win-core-synch-l1-2-0.dll"
// -> 6.2), or empty when the table does not know the name.
std::optional<WindowsVersion> ApiSetSince(std::string_view dll);

// The rows in table order, for the test that checks them.
std::span<const WindowsPartRow> WindowsDllRows();
std::span<const WindowsPartRow> ApiSetRows();

}  // namespace runvane::needs
