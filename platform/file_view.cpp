/*
 * Puts a path into one form and rewrites that form the way a 32-bit process sees the system
 * folders on 64-bit Windows. NormalisePath has to run first, because the redirect compares whole
 * path prefixes.
 */
#include "platform/file_view.h"

#include "common/text.h"

namespace runvane::platform {

std::string NormalisePath(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '/') c = '\\';
    // A separator is dropped when the character kept before it is also one, so any run of them
    // collapses to one.
    if (c == '\\' && !out.empty() && out.back() == '\\') continue;
    out += c;
  }
  while (out.size() > 1 && out.back() == '\\') out.pop_back();
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string RedirectFor32BitProcess(std::string path, std::string_view windowsDir) {
  const std::string windows(windowsDir);
  const std::string system32 = windows + "\\System32";
  const auto redirect = [&](const std::string& from, const std::string& to) {
    // Matches the folder itself or a path under it, case ignored, so "C:\Windows\System32x" is not
    // taken for System32.
    if (!EqualsNoCase(path, from) && !StartsWithNoCase(path, from + "\\")) return false;
    path = to + path.substr(from.size());
    return true;
  };
  // SysNative is tried first, and the else keeps its result from being redirected again:
  // "C:\Windows\SysNative\a.dll" -> "C:\Windows\System32\a.dll", not SysWOW64.
  if (!redirect(windows + "\\SysNative", system32)) redirect(system32, windows + "\\SysWOW64");
  return path;
}

}  // namespace runvane::platform
