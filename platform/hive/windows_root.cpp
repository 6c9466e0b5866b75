/*
 * Turns the command options into an OfflineWindows: with a root folder it finds the config folder
 * and fills in each hive path the options left empty, choosing one user profile, then opens the
 * hives and wraps them in a HiveMachine. Every failure returns at once through one helper, so a
 * result carries either a machine or an error. The fault and hostPath callbacks keep a raw pointer
 * to that machine and may only be called while the returned machine lives.
 */
#include "platform/hive/windows_root.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/text.h"
#include "platform/hive/hive_machine.h"
#include "platform/offline_layout.h"

namespace runvane::platform {

namespace fs = std::filesystem;

OfflineWindows LoadWindowsRoot(const OfflineWindowsOptions& options) {
  // A failed result has only its error set; machine stays null, and skipped, fault and hostPath
  // are left empty.
  const auto fail = [](std::string why) {
    OfflineWindows failed;
    failed.error = std::move(why);
    return failed;
  };
  std::string softwarePath = options.softwareHive;
  std::string systemPath = options.systemHive;
  std::string userPath = options.userHive;
  HiveSet hives;
  std::vector<std::string> skipped;

  if (!options.windowsRoot.empty()) {
    const fs::path root(options.windowsRoot);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return fail(options.windowsRoot + ": no such folder");
    const std::optional<std::string> config = FindConfigFolder(options.windowsRoot);
    if (!config) {
      return fail(options.windowsRoot + ": no Windows installation here (no Windows\\System32\\config\\SOFTWARE)");
    }
    hives.driveRoot = root;
    // A hive named with --hive wins; otherwise the SOFTWARE file found below the config folder is
    // used.
    if (softwarePath.empty()) softwarePath = *FindBelow(*config, {"SOFTWARE"}, true);
    if (systemPath.empty()) {
      // SYSTEM is optional: when it is absent, systemPath stays empty and no SYSTEM hive is opened
      // below.
      if (const auto system = FindBelow(*config, {"SYSTEM"}, true)) systemPath = *system;
    }
    if (userPath.empty()) {
      const auto profiles = FindProfiles(options.windowsRoot);
      const auto unreadable = [](const OfflineProfile& p) { return p.ntuser + ": " + p.problem; };
      // A named user is matched with letter case ignored, and never falls back to another profile:
      // a missing name or an unreadable NTUSER.DAT is an error.
      if (!options.user.empty()) {
        const auto chosen = std::find_if(profiles.begin(), profiles.end(),
                                         [&](const OfflineProfile& p) { return EqualsNoCase(p.name, options.user); });
        if (chosen == profiles.end()) {
          return fail(options.windowsRoot + ": no user " + options.user + " (no Users\\" + options.user +
                      "\\NTUSER.DAT)");
        }
        if (!chosen->problem.empty()) return fail(unreadable(*chosen));
        userPath = chosen->ntuser;
        hives.userName = chosen->name;
      } else {
        // A profile whose NTUSER.DAT cannot be read is never passed over in
        // silence: it stops the scan, unless exactly one other profile can
        // be read, which is then taken and the skipped ones named.
        std::vector<const OfflineProfile*> readable;
        for (const auto& p : profiles) {
          if (p.problem.empty()) readable.push_back(&p);
        }
        // Example: Ann and Cal readable, Ben a folder: two readable profiles, so the error lists
        // "Ann, Cal".
        if (readable.size() > 1) {
          std::string names;
          for (const auto* p : readable) names += (names.empty() ? "" : ", ") + p->name;
          return fail(options.windowsRoot + ": several users (" + names + "); choose one with --user NAME");
        }
        // Only Ben, unreadable: an error naming his NTUSER.DAT. No profiles at all: userPath stays
        // empty and HKEY_CURRENT_USER reads as empty.
        if (readable.empty() && !profiles.empty()) return fail(unreadable(profiles.front()));
        // Ann readable, Ben unreadable: Ann is taken and skipped gets "…NTUSER.DAT: …; user Ben
        // skipped".
        if (readable.size() == 1) {
          userPath = readable.front()->ntuser;
          hives.userName = readable.front()->name;
          for (const auto& p : profiles) {
            if (!p.problem.empty()) skipped.push_back(unreadable(p) + "; user " + p.name + " skipped");
          }
        }
      }
    }
  } else if (!options.user.empty()) {
    // Only the root folder's profile scan uses the name, so without a root it could not be
    // honoured.
    return fail("--user NAME needs --windows-root DIR");
  }
  if (softwarePath.empty()) return fail("needs the SOFTWARE hive: --windows-root DIR or --hive software=FILE");

  std::string error;
  // Open fills `error` on failure; each failing hive returns at once, so only the first one is
  // reported.
  if (!(hives.software = HiveFile::Open(softwarePath, error))) return fail(error);
  if (!systemPath.empty() && !(hives.system = HiveFile::Open(systemPath, error))) return fail(error);
  if (!userPath.empty() && !(hives.user = HiveFile::Open(userPath, error))) return fail(error);

  auto machine = std::make_unique<HiveMachine>(std::move(hives));
  // Moving the unique_ptr into the result does not move the HiveMachine, so this pointer stays
  // valid for as long as the result's machine lives.
  const HiveMachine* reader = machine.get();
  // Read once here, while the machine is still at hand, so the result carries it as a plain
  // number.
  const unsigned codePage = machine->AnsiCodePage();
  const auto hostPath = [reader](std::string_view windowsPath) -> std::optional<std::string> {
    const auto path = reader->HostPath(windowsPath);
    if (!path) return std::nullopt;
    // Copied byte by byte so the result is UTF-8 text in a std::string, whatever character type
    // u8string yields.
    const auto text = path->u8string();
    return std::string(text.begin(), text.end());
  };
  // Fields in OfflineWindows order: machine, error (empty), fault, ansiCodePage, skipped,
  // hostPath.
  return {std::move(machine), {}, [reader] { return reader->Fault(); }, codePage, std::move(skipped), hostPath};
}

}  // namespace runvane::platform
