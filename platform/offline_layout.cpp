#include "platform/offline_layout.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "common/text.h"

namespace runvane::platform {
namespace {

namespace fs = std::filesystem;

// The sub-folders of `dir` in name order, letter case ignored.
std::vector<fs::path> Folders(const fs::path& dir) {
  std::vector<fs::path> folders;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->symlink_status(ec).type() == fs::file_type::directory) folders.push_back(it->path());
  }
  std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
    return ToLower(a.filename().string()) < ToLower(b.filename().string());
  });
  return folders;
}

// The entry of `dir` with this name, of whatever type.
std::optional<fs::path> EntryNamed(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
}

bool IsTemplateProfile(std::string_view name) {
  for (const auto* t : {"Default", "Default User", "All Users", "Public", "Default.migrated"}) {
    if (EqualsNoCase(name, t)) return true;
  }
  return false;
}

// Why a profile's NTUSER.DAT cannot be read as a hive file, or empty. An
// empty file is readable here: the hive reader names it as damaged.
std::string ProfileProblem(const fs::path& ntuser) {
  std::error_code ec;
  switch (fs::symlink_status(ntuser, ec).type()) {
    case fs::file_type::regular:
      break;
    case fs::file_type::directory:
      return "a folder, not a file";
    case fs::file_type::symlink:
      return "a symbolic link, not a file";
    default:
      return "not a file";
  }
  std::ifstream in(ntuser, std::ios::binary);
  return in ? "" : "cannot be read";
}

}  // namespace

std::optional<fs::path> FindBelow(const fs::path& dir, std::initializer_list<std::string_view> names, bool file) {
  fs::path at = dir;
  std::size_t left = names.size();
  for (const std::string_view name : names) {
    --left;
    std::optional<fs::path> next;
    std::error_code ec;
    for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
      if (!EqualsNoCase(it->path().filename().string(), name)) continue;
      const auto type = it->symlink_status(ec).type();
      if (type == (left == 0 && file ? fs::file_type::regular : fs::file_type::directory)) {
        next = it->path();
        break;
      }
    }
    if (!next) return std::nullopt;
    at = *next;
  }
  return at;
}

std::optional<fs::path> FindConfigFolder(const fs::path& root) {
  for (const auto& folder : Folders(root)) {
    if (const auto software = FindBelow(folder, {"System32", "config", "SOFTWARE"}, true)) {
      return software->parent_path();
    }
  }
  return std::nullopt;
}

std::vector<OfflineProfile> FindProfiles(const fs::path& root) {
  std::vector<OfflineProfile> profiles;
  for (const auto* home : {"Users", "Documents and Settings"}) {
    const auto folder = FindBelow(root, {home}, false);
    if (!folder) continue;
    for (const auto& dir : Folders(*folder)) {
      const std::string name = dir.filename().string();
      if (IsTemplateProfile(name)) continue;
      if (const auto ntuser = EntryNamed(dir, "NTUSER.DAT"))
        profiles.push_back({name, *ntuser, ProfileProblem(*ntuser)});
    }
  }
  return profiles;
}

}  // namespace runvane::platform
