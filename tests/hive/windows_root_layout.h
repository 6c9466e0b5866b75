// Lays out the folder of an offline Windows installation for the tests:
// the hive files written from an in-memory registry, a user profile, files.
//
//   ROOT/Windows/System32/config/SOFTWARE   HKLM\SOFTWARE
//   ROOT/Windows/System32/config/SYSTEM     HKLM\SYSTEM, CurrentControlSet
//                                           as ControlSet001 (Select\Current 1)
//   ROOT/Users/NAME/NTUSER.DAT              HKCU
//   ROOT/Windows/System32/msvcrt.dll        a file at C:\Windows\System32\...
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/snapshot/registry_store.h"

namespace runvane::hivetest {

struct WindowsRootLayout {
  std::string windowsDir = "C:\\Windows";  // as Windows names it: "C:\WINNT"
  std::string profilesFolder = "Users";    // "Documents and Settings" before Vista
  // The profile NTUSER.DAT goes to; none: no profile (HKCU not written).
  std::optional<std::string> userName;
  std::vector<std::string> folders;                        // Windows paths
  std::vector<std::pair<std::string, std::string>> files;  // {Windows path, bytes}
};

// The host path of a Windows path ("C:\Windows\x.dll") below `root`, its
// folders made as needed; a folder already there in other letter case is
// reused, as Windows would.
std::filesystem::path MakeHostPath(const std::filesystem::path& root, const std::string& windowsPath);

// Writes the layout below `root`. HKLM\SYSTEM becomes a hive when the
// registry has that key. False with `error` set when a file cannot be made.
bool WriteWindowsRoot(const platform::RegistryStore& store, const WindowsRootLayout& layout,
                      const std::filesystem::path& root, std::string& error);

// The sample machine folder (.reg files and machine.ini) as an offline
// installation below `root`: its registry with what Windows keeps there and
// machine.ini gives (version, SystemRoot, computer name, code page, desktop
// folder; on 64-bit Windows WOW6432Node and ProgramFilesDir (x86)), its
// profile (from desktop_dir) and its [files] as empty files.
bool WriteSampleWindowsRoot(const std::string& sampleDir, const std::filesystem::path& root, std::string& error);

}  // namespace runvane::hivetest
