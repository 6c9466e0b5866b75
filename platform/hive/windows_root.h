// Opens an offline Windows installation as a machine: the folder a Windows
// drive is mounted or copied to, or hive files named one by one.
//
// With a root folder: the Windows folder is the first folder of the root
// (name order, letter case ignored) that holds System32\config\SOFTWARE
// ("Windows", "WINNT"); SYSTEM beside it is read when present. The user is
// the profile named by `user` (a folder of Users or Documents and Settings
// holding NTUSER.DAT); without one, the only profile there is. Several
// profiles and no `user` is an error that lists them; no profile at all
// leaves HKEY_CURRENT_USER empty. A profile whose NTUSER.DAT is no readable
// file (a folder, say) is an error naming it when it is the one to read;
// beside exactly one readable profile it is skipped and named in `skipped`. The template profiles (Default, Default
// User, All Users, Public) are no users.
//
// A hive named in `softwareHive`, `systemHive` or `userHive` replaces the
// one the root would give. A hive that cannot be opened, being missing,
// truncated or damaged, is an error naming its file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace runvane::platform {

struct OfflineWindowsOptions {
  std::string windowsRoot;   // --windows-root DIR
  std::string user;          // --user NAME
  std::string softwareHive;  // --hive software=FILE
  std::string systemHive;    // --hive system=FILE
  std::string userHive;      // --hive user=FILE
};

struct OfflineWindows {
  std::unique_ptr<Machine> machine;  // null on failure
  std::string error;                 // one line naming the folder or file at fault
  // After the reads: the first damaged record one of them met, naming the
  // file ("/mnt/win/Windows/System32/config/SOFTWARE: damaged key at 0x3f20"),
  // or empty.
  std::function<std::string()> fault;
  // The system's ANSI code page (GetACP) as the SYSTEM hive names it
  // (1252); 0 when it does not.
  unsigned ansiCodePage = 0;
  // What the scan left out, one line each, for standard error:
  // "/mnt/win/Users/Ben/NTUSER.DAT: a folder, not a file; user Ben skipped".
  std::vector<std::string> skipped;
  // Where a path of this installation ("C:\Games\Example.exe") lies on
  // the host, empty when not on its drive; valid while `machine` lives.
  std::function<std::optional<std::string>(std::string_view windowsPath)> hostPath;
};

OfflineWindows LoadWindowsRoot(const OfflineWindowsOptions& options);

}  // namespace runvane::platform
