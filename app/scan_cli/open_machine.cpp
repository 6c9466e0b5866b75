#include "app/scan_cli/open_machine.h"

#include "desktop/code_page.h"
#include "platform/snapshot/snapshot_machine.h"

namespace runvane::scan_cli {

std::optional<OpenedMachine> OpenMachine(const Options& options, const Host& host) {
  OpenedMachine opened;
  if (!options.machineDir.empty()) {
    auto snapshot = std::make_unique<platform::SnapshotMachine>();
    const auto loaded = platform::LoadSnapshot(options.machineDir, *snapshot);
    if (!loaded.ok) {
      Fail(loaded.error);
      return std::nullopt;
    }
    opened.toAnsi = [codePage = snapshot->AnsiCodePage()](const std::string& utf8) {
      return desktop::EncodeForCodePage(utf8, codePage);
    };
    opened.machine = std::move(snapshot);
    return opened;
  }
  if (!host.liveMachine) {
    Fail("needs --machine DIR here: only the Windows build can scan the machine it runs on");
    return std::nullopt;
  }
  opened.machine = host.liveMachine();
  opened.toAnsi = host.liveAnsi;
  return opened;
}

ScanLists ScanMachine(const platform::Machine& m, bool keepEvidence) {
  ScanLists lists([&m](std::string_view a, std::string_view b) { return m.CompareText(a, b); });
  for (const CategoryInfo& c : Categories()) lists[c.category].KeepEvidence(keepEvidence);
  RunScan(m, lists);
  return lists;
}

}  // namespace runvane::scan_cli
