// How a 32-bit process names files: the forms both file-reading machines
// (the snapshot and the offline installation) turn a path into before they
// look it up.
#pragma once

#include <string>
#include <string_view>

namespace runvane::platform {

// Backslashes only, no doubled or trailing separators: "C:/a//b\" -> "C:\a\b".
std::string NormalisePath(std::string_view path);

bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// The file a 32-bit process on 64-bit Windows reaches by the normalised
// `path`: System32 is SysWOW64 there and SysNative the real System32.
// `windowsDir` is the normalised Windows folder.
std::string RedirectFor32BitProcess(std::string path, std::string_view windowsDir);

}  // namespace runvane::platform
