/*
 * Turns the command-line options into the machine a scan reads, plus an encoder for the reports'
 * ANSI text. TakeScanSourceOption is called once per argv position and fills ScanSourceOptions.
 * OpenScanSource then picks one source in a fixed order: an offline installation if any offline
 * field is set, else the sample folder, else the live machine (live only in the Windows build).
 * Every failure returns a ScanSource whose error is set and whose machine stays null.
 */
#include "app/scan_source.h"

#include <string_view>

#include "desktop/code_page.h"
#include "platform/snapshot/snapshot_machine.h"
#ifdef RUNVANE_LIVE_MACHINE
#include "desktop/win32_desktop_win.h"
#include "platform/win/live_machine.h"
#endif

namespace runvane {
namespace {

// Any one of the five fields selects the offline source, so --user or a single --hive alone is
// enough.
bool WantsOffline(const platform::OfflineWindowsOptions& o) {
  return !o.windowsRoot.empty() || !o.user.empty() || !o.softwareHive.empty() || !o.systemHive.empty() ||
         !o.userHive.empty();
}

// The code page is captured by value, so the encoder stays valid after the source that gave it is
// gone.
reports::AnsiEncoder EncoderFor(unsigned codePage) {
  return [codePage](const std::string& utf8) { return desktop::EncodeForCodePage(utf8, codePage); };
}

}  // namespace

const char* const kScanSourceUsage =
    "  --machine DIR   scan the sample machine in DIR (.reg files and machine.ini)\n"
    "                  instead of the machine it runs on (Windows only)\n"
    "  --windows-root DIR\n"
    "                  scan the Windows installation (not running) whose drive is\n"
    "                  the folder DIR: a mounted disk, a copy, a backup (Linux only)\n"
    "  --user NAME     with --windows-root: the user whose NTUSER.DAT is the\n"
    "                  current user (needed when the installation has several)\n"
    "  --hive software=FILE, --hive system=FILE, --hive user=FILE\n"
    "                  read that registry hive file (Linux only); software is\n"
    "                  needed unless --windows-root gives it\n";

// Returns 0 when argv[i] is no source option, 1 when the option is last and lacks its argument,
// and 2 otherwise. A malformed --hive still returns 2 and sets error, so callers must check error
// as well as the count.
int TakeScanSourceOption(int argc, char** argv, int i, ScanSourceOptions& options, std::string& error) {
  const std::string_view arg = argv[i];
  std::string* target = arg == "--machine"        ? &options.machineDir
                        : arg == "--windows-root" ? &options.offline.windowsRoot
                        : arg == "--user"         ? &options.offline.user
                                                  : nullptr;
  // --hive has no single target field; it goes on to the kind=FILE split below.
  if (!target && arg != "--hive") return 0;
  if (i + 1 >= argc) {
    error = std::string(arg) + " needs an argument";
    return 1;
  }
  const std::string_view value = argv[i + 1];
  if (target) {
    *target = value;
    return 2;
  }
  // --hive software=FILE
  const auto equals = value.find('=');
  // Without '=', find gives npos and substr keeps the whole value, so a bare "software" matches a
  // kind and is then rejected by the npos test.
  const std::string_view kind = value.substr(0, equals);
  std::string* hive = kind == "software" ? &options.offline.softwareHive
                      : kind == "system" ? &options.offline.systemHive
                      : kind == "user"   ? &options.offline.userHive
                                         : nullptr;
  // For example, "system=" fails because equals + 1 equals the size, while "user=NTUSER.DAT" sets
  // userHive.
  if (!hive || equals == std::string_view::npos || equals + 1 == value.size()) {
    error = "--hive takes software=FILE, system=FILE or user=FILE, not '" + std::string(value) + "'";
    return 2;
  }
  *hive = value.substr(equals + 1);
  return 2;
}

ScanSource OpenScanSource(const ScanSourceOptions& options) {
  ScanSource source;
  // The offline check comes first, so offline options combined with --machine give an error
  // instead of one being ignored.
  if (WantsOffline(options.offline)) {
    if (!options.machineDir.empty()) {
      source.error = "--machine does not go with --windows-root, --user or --hive";
      return source;
    }
#ifdef RUNVANE_OFFLINE_WINDOWS
    auto offline = platform::LoadWindowsRoot(options.offline);
    if (!offline.machine) {
      source.error = std::move(offline.error);
      return source;
    }
    source.machine = std::move(offline.machine);
    // A code page the reports cannot write falls back to Western, the default.
    const unsigned codePage = offline.ansiCodePage;
    // A code page that IsKnownCodePage rejects, such as 99999, is encoded as 1252.
    source.toAnsi = EncoderFor(desktop::IsKnownCodePage(codePage) ? codePage : 1252);
    source.fault = std::move(offline.fault);
#else
    source.error = "--windows-root, --user and --hive are read by the Linux build of runvane-scan only";
#endif
    return source;
  }
  if (!options.machineDir.empty()) {
    auto snapshot = std::make_unique<platform::SnapshotMachine>();
    const auto loaded = platform::LoadSnapshot(options.machineDir, *snapshot);
    if (!loaded.ok) {
      source.error = loaded.error;
      return source;
    }
    // The encoder is built before the move below, while snapshot still owns the machine.
    source.toAnsi = EncoderFor(snapshot->AnsiCodePage());
    source.machine = std::move(snapshot);
    return source;
  }
#ifdef RUNVANE_LIVE_MACHINE
  source.machine = platform::CreateLiveMachine();
  source.toAnsi = [](const std::string& utf8) { return desktop::Win32Desktop().ToAnsiCodePage(utf8); };
#else
  source.error =
      "needs --machine DIR, --windows-root DIR or --hive here: only the Windows build can scan the "
      "machine it runs on";
#endif
  return source;
}

}  // namespace runvane
