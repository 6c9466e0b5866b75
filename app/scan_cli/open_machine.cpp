/*
 * Opens the machine a mode scans and runs one scan of it. OpenMachine tries the sources in a fixed
 * order: offline options, then a --machine sample folder, then the host's live machine. Each
 * failure is noted on standard error and gives an empty result. Each source brings its own ANSI
 * encoder, and only the offline one sets fault and hostPath, which FaultStatus reads after the
 * scan.
 */
#include "app/scan_cli/open_machine.h"

#include "desktop/code_page.h"
#include "platform/snapshot/snapshot_machine.h"

namespace runvane::scan_cli {

std::optional<OpenedMachine> OpenOffline(const platform::OfflineWindowsOptions& options, const Host& host,
                                         std::string& error) {
  // Only a host that supplies offlineMachine can read hive files; any other host gets this error
  // text back.
  if (!host.offlineMachine) {
    error = "--windows-root, --user and --hive are read by the Linux build of runvane-scan only";
    return std::nullopt;
  }
  platform::OfflineWindows offline = host.offlineMachine(options);
  if (!offline.machine) {
    error = std::move(offline.error);
    return std::nullopt;
  }
  // Records the offline reader skipped are reported but do not stop the open.
  for (const std::string& line : offline.skipped) Note(line);
  // A code page the reports cannot write falls back to Western, the default.
  const unsigned codePage = desktop::IsKnownCodePage(offline.ansiCodePage) ? offline.ansiCodePage : 1252;
  OpenedMachine opened;
  opened.machine = std::move(offline.machine);
  opened.toAnsi = [codePage](const std::string& utf8) { return desktop::EncodeForCodePage(utf8, codePage); };
  opened.fault = std::move(offline.fault);
  opened.hostPath = std::move(offline.hostPath);
  return opened;
}

int FaultStatus(const OpenedMachine& opened) {
  if (!opened.fault) return 0;
  const std::string fault = opened.fault();
  return fault.empty() ? 0 : NoteFailure(fault);
}

std::optional<OpenedMachine> OpenMachine(const Options& options, const Host& host) {
  if (options.WantsOffline()) {
    std::string error;
    auto opened = OpenOffline(options.offline, host, error);
    if (!opened) Note(error);
    return opened;
  }
  OpenedMachine opened;
  if (!options.machineDir.empty()) {
    auto snapshot = std::make_unique<platform::SnapshotMachine>();
    const auto loaded = platform::LoadSnapshot(options.machineDir, *snapshot);
    if (!loaded.ok) {
      Note(loaded.error);
      return std::nullopt;
    }
    // The code page is read into the capture before the snapshot is moved into opened.machine
    // below, so the encoder holds its own copy of the value.
    opened.toAnsi = [codePage = snapshot->AnsiCodePage()](const std::string& utf8) {
      return desktop::EncodeForCodePage(utf8, codePage);
    };
    opened.machine = std::move(snapshot);
    opened.described = true;
    return opened;
  }
  if (!host.liveMachine) {
    Note(
        "needs --machine DIR, --windows-root DIR or --hive here: only the Windows build can scan the "
        "machine it runs on");
    return std::nullopt;
  }
  opened.machine = host.liveMachine();
  opened.toAnsi = host.liveAnsi;
  return opened;
}

ScanLists ScanMachine(const platform::Machine& m, bool keepEvidence) {
  // Comparisons use the scanned machine's collation, so list order follows that machine, not the
  // host.
  ScanLists lists([&m](std::string_view a, std::string_view b) { return m.CompareText(a, b); });
  for (const CategoryInfo& c : Categories()) lists[c.category].KeepEvidence(keepEvidence);
  RunScan(m, lists);
  return lists;
}

}  // namespace runvane::scan_cli
