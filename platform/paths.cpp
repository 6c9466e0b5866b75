/*
 * Builds folder paths from the machine's answers, with spaces trimmed and a trailing backslash
 * added, and wraps the two file probes.
 */
#include "platform/paths.h"

#include "common/text.h"

namespace runvane::platform {

std::string AddBackslash(std::string_view text) {
  std::string out(text);
  if (out.empty() || out.back() != '\\') out += '\\';
  return out;
}

std::string GetWindowsDir(const Machine& m) { return AddBackslash(TrimSpaces(m.WindowsDirectory())); }

std::string GetNativeSystemDir(const Machine& m) {
  // Under WOW64 the SysNative name reaches the 64-bit System32, which file-system redirection
  // hides from this 32-bit process.
  return AddBackslash(GetWindowsDir(m) + (m.IsWow64() ? "SysNative" : "System32"));
}

namespace {
std::string ShellDir(const Machine& m, ShellFolder folder) {
  // A failed shell-folder query yields "\", as a failed Windows directory query does.
  return AddBackslash(TrimSpaces(m.ShellFolderPath(folder).value_or(std::string())));
}
}  // namespace

std::string GetSystemDir(const Machine& m) { return ShellDir(m, ShellFolder::System); }
std::string GetDesktopDir(const Machine& m) { return ShellDir(m, ShellFolder::Desktop); }

bool FileExists(const Machine& m, std::string_view path) { return m.FileLength(path).has_value(); }
bool FsoFileExists(const Machine& m, std::string_view path) { return m.IsFile(path); }

}  // namespace runvane::platform
