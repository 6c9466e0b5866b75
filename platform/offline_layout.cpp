/*
 * Finds the Windows folder and the user profiles inside a folder that holds an offline
 * installation, by listing folders with local::ListFolder and matching each name with letter case
 * ignored. FindBelow walks a chain of names one level at a time. FindConfigFolder tries each
 * top-level folder in name order through FindBelow. FindProfiles lists the profile homes and keeps
 * every profile folder that has an NTUSER.DAT entry, together with the reason it cannot be read. A
 * folder that cannot be listed counts as empty, so a missing path gives no result instead of an
 * error.
 */
#include "platform/offline_layout.h"

#include <algorithm>

#include "common/text.h"
#include "platform/local_files.h"

namespace runvane::platform {
namespace {

// The sub-folders of `dir` (links are not folders) in name order, letter case ignored.
std::vector<std::string> Folders(const std::string& dir) {
  std::vector<std::string> names;
  // Only entries whose kind is Folder are kept, so links and files drop out here; a folder that
  // cannot be listed gives no names.
  for (const auto& entry : local::ListFolder(dir).value_or(std::vector<local::FolderEntry>{})) {
    if (entry.kind == local::FileKind::Folder) names.push_back(entry.name);
  }
  // Each name is lowered for every comparison; names that differ only in case may come in either
  // order, as std::sort is not stable.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return ToLower(a) < ToLower(b); });
  std::vector<std::string> folders;
  for (const auto& name : names) folders.push_back(local::JoinPath(dir, name));
  return folders;
}

// The entry of `dir` with this name (letter case ignored), of whatever kind.
std::optional<local::FolderEntry> EntryNamed(const std::string& dir, std::string_view name) {
  for (const auto& entry : local::ListFolder(dir).value_or(std::vector<local::FolderEntry>{})) {
    // This takes the first match in listing order, whatever its kind, so a folder named ntuser.dat
    // is found too and ProfileProblem reports it.
    if (EqualsNoCase(entry.name, name)) return entry;
  }
  return std::nullopt;
}

bool IsTemplateProfile(std::string_view name) {
  // A profile folder named "default" or "PUBLIC" is skipped as well, since the comparison ignores
  // case.
  for (const auto* t : {"Default", "Default User", "All Users", "Public", "Default.migrated"}) {
    if (EqualsNoCase(name, t)) return true;
  }
  return false;
}

// Why a profile's NTUSER.DAT cannot be read as a hive file, or empty. An
// empty file is readable here: the hive reader names it as damaged.
std::string ProfileProblem(const std::string& ntuser, local::FileKind kind) {
  switch (kind) {
    case local::FileKind::File:
      break;
    case local::FileKind::Folder:
      return "a folder, not a file";
    case local::FileKind::Link:
      return "a symbolic link, not a file";
    default:
      return "not a file";
  }
  // Only a regular file gets this far; only whether the open succeeds is used, and an empty reason
  // means the hive can be read.
  return local::OpenForReading(ntuser) ? "" : "cannot be read";
}

}  // namespace

std::optional<std::string> FindBelow(const std::string& dir, std::initializer_list<std::string_view> names, bool file) {
  std::string at = dir;
  std::size_t left = names.size();
  for (const std::string_view name : names) {
    --left;
    // `left` counts the names still to come, so only the last name can ask for a file, and only
    // when `file` is set; every earlier step must be a folder.
    const auto wanted = left == 0 && file ? local::FileKind::File : local::FileKind::Folder;
    std::optional<std::string> next;
    for (const auto& entry : local::ListFolder(at).value_or(std::vector<local::FolderEntry>{})) {
      // A file named like the wanted folder does not end the search: the scan goes on for an entry
      // of the wanted kind.
      if (EqualsNoCase(entry.name, name) && entry.kind == wanted) {
        // The entry's own spelling goes into the path, so the result keeps the disk's case, as in
        // "WINNT\system32".
        next = local::JoinPath(at, entry.name);
        break;
      }
    }
    if (!next) return std::nullopt;
    at = *next;
  }
  // With an empty name list the loop never runs and `dir` comes back unchecked.
  return at;
}

std::optional<std::string> FindConfigFolder(const std::string& root) {
  for (const auto& folder : Folders(root)) {
    if (const auto config = FindBelow(folder, {"System32", "config"}, false)) {
      // A folder with System32\config but no SOFTWARE file is passed over, and the next folder in
      // name order is tried.
      if (FindBelow(*config, {"SOFTWARE"}, true)) return config;
    }
  }
  return std::nullopt;
}

std::vector<OfflineProfile> FindProfiles(const std::string& root) {
  std::vector<OfflineProfile> profiles;
  for (const auto* home : {"Users", "Documents and Settings"}) {
    // Both homes are searched, and when both exist the Users profiles come first.
    const auto folder = FindBelow(root, {home}, false);
    if (!folder) continue;
    for (const auto& dir : Folders(*folder)) {
      const auto slash = dir.find_last_of(local::PathSeparator());
      // The last part of the joined path is the folder's name as the disk spells it.
      const std::string name = dir.substr(slash + 1);
      if (IsTemplateProfile(name)) continue;
      if (const auto ntuser = EntryNamed(dir, "NTUSER.DAT")) {
        const std::string path = local::JoinPath(dir, ntuser->name);
        profiles.push_back({name, path, ProfileProblem(path, ntuser->kind)});
      }
    }
  }
  return profiles;
}

}  // namespace runvane::platform
