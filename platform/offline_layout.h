// Where things stand in the folder an offline Windows installation is
// mounted or copied to: its Windows folder (whatever it is called) and its
// user profiles. Names are matched letter case ignored, as a disk mounted
// on Linux keeps Windows' spelling ("System32", "WINNT", "ntuser.dat").
// Paths are UTF-8, joined with this computer's separator.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runvane::platform {

// dir/a/b/c with each name matched letter case ignored; a regular file at
// the end when `file`, else a folder. Symbolic links are neither (they
// point into the host).
std::optional<std::string> FindBelow(const std::string& dir, std::initializer_list<std::string_view> names, bool file);

// The System32\config folder of the installation: that of the first folder
// of the root (name order, case ignored) holding System32\config\SOFTWARE,
// so "Windows" and "WINNT" alike.
std::optional<std::string> FindConfigFolder(const std::string& root);

// A user profile: a folder of Users or Documents and Settings with an entry
// named NTUSER.DAT. The template profiles (Default, Default User, All
// Users, Public) are none.
struct OfflineProfile {
  std::string name;     // "Dana"
  std::string ntuser;   // ROOT/Users/Dana/NTUSER.DAT
  std::string problem;  // empty, or why it cannot be read: "a folder, not a file"
};
std::vector<OfflineProfile> FindProfiles(const std::string& root);

}  // namespace runvane::platform
