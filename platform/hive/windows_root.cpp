#include "platform/hive/windows_root.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/text.h"
#include "platform/hive/hive_machine.h"

namespace runvane::platform {
namespace {

namespace fs = std::filesystem;

// The sub-folders of `dir` in name order, letter case ignored; symbolic
// links are no folders here (they point into the host).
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

// dir/a/b/c with each name matched letter case ignored; a regular file at
// the end when `file`, else a folder.
std::optional<fs::path> Below(const fs::path& dir, std::initializer_list<std::string_view> names, bool file) {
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

bool IsTemplateProfile(std::string_view name) {
  for (const auto* t : {"Default", "Default User", "All Users", "Public", "Default.migrated"}) {
    if (EqualsNoCase(name, t)) return true;
  }
  return false;
}

struct Profile {
  std::string name;
  fs::path ntuser;
};

std::vector<Profile> Profiles(const fs::path& root) {
  std::vector<Profile> profiles;
  for (const auto* home : {"Users", "Documents and Settings"}) {
    const auto folder = Below(root, {home}, false);
    if (!folder) continue;
    for (const auto& dir : Folders(*folder)) {
      const std::string name = dir.filename().string();
      if (IsTemplateProfile(name)) continue;
      if (const auto ntuser = Below(dir, {"NTUSER.DAT"}, true)) profiles.push_back({name, *ntuser});
    }
  }
  return profiles;
}

}  // namespace

OfflineWindows LoadWindowsRoot(const OfflineWindowsOptions& options) {
  const auto fail = [](std::string why) { return OfflineWindows{nullptr, std::move(why), {}}; };
  std::string softwarePath = options.softwareHive;
  std::string systemPath = options.systemHive;
  std::string userPath = options.userHive;
  HiveSet hives;

  if (!options.windowsRoot.empty()) {
    const fs::path root(options.windowsRoot);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return fail(options.windowsRoot + ": no such folder");
    std::optional<fs::path> config;
    for (const auto& folder : Folders(root)) {
      if (const auto software = Below(folder, {"System32", "config", "SOFTWARE"}, true)) {
        config = software->parent_path();
        break;
      }
    }
    if (!config) {
      return fail(options.windowsRoot + ": no Windows installation here (no Windows\\System32\\config\\SOFTWARE)");
    }
    hives.driveRoot = root;
    if (softwarePath.empty()) softwarePath = Below(*config, {"SOFTWARE"}, true)->string();
    if (systemPath.empty()) {
      if (const auto system = Below(*config, {"SYSTEM"}, true)) systemPath = system->string();
    }
    if (userPath.empty()) {
      const auto profiles = Profiles(root);
      if (!options.user.empty()) {
        const auto chosen = std::find_if(profiles.begin(), profiles.end(),
                                         [&](const Profile& p) { return EqualsNoCase(p.name, options.user); });
        if (chosen == profiles.end()) {
          return fail(options.windowsRoot + ": no user " + options.user + " (no Users\\" + options.user +
                      "\\NTUSER.DAT)");
        }
        userPath = chosen->ntuser.string();
        hives.userName = chosen->name;
      } else if (profiles.size() == 1) {
        userPath = profiles[0].ntuser.string();
        hives.userName = profiles[0].name;
      } else if (profiles.size() > 1) {
        std::string names;
        for (const auto& p : profiles) names += (names.empty() ? "" : ", ") + p.name;
        return fail(options.windowsRoot + ": several users (" + names + "); choose one with --user NAME");
      }
    }
  } else if (!options.user.empty()) {
    return fail("--user NAME needs --windows-root DIR");
  }
  if (softwarePath.empty()) return fail("needs the SOFTWARE hive: --windows-root DIR or --hive software=FILE");

  std::string error;
  if (!(hives.software = HiveFile::Open(softwarePath, error))) return fail(error);
  if (!systemPath.empty() && !(hives.system = HiveFile::Open(systemPath, error))) return fail(error);
  if (!userPath.empty() && !(hives.user = HiveFile::Open(userPath, error))) return fail(error);

  auto machine = std::make_unique<HiveMachine>(std::move(hives));
  const HiveMachine* reader = machine.get();
  const unsigned codePage = machine->AnsiCodePage();
  const auto hostPath = [reader](std::string_view windowsPath) -> std::optional<std::string> {
    const auto path = reader->HostPath(windowsPath);
    if (!path) return std::nullopt;
    const auto text = path->u8string();
    return std::string(text.begin(), text.end());
  };
  return {std::move(machine), {}, [reader] { return reader->Fault(); }, codePage, hostPath};
}

}  // namespace runvane::platform
