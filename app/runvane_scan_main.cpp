// runvane-scan [--info] [--machine DIR]: one scan, printed as the window
// shows it: the summary line, then each list's title and its lines. With
// --info: the hardware text, an empty line and the operating-system text,
// as the HW Info and OS Info boxes show them (CR LF line breaks).
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/snapshot/snapshot_machine.h"
#include "scan/scan.h"
#include "sysinfo/hw_info.h"
#include "sysinfo/os_info.h"
#ifdef RUNVANE_LIVE_MACHINE
#include <fcntl.h>
#include <io.h>

#include "platform/win/live_machine.h"
#endif

namespace {

constexpr const char* kUsage = "usage: runvane-scan [--info] [--machine DIR]\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "runvane-scan: %s\n", message.c_str());
  return 2;
}

std::string Render(const runvane::ScanLists& lists) {
  std::string out = runvane::SummaryLine(lists) + "\n";
  for (const runvane::CategoryInfo& c : runvane::Categories()) {
    out += "\n";
    out += c.title;
    out += "\n";
    for (const auto& line : lists[c.category].Lines()) out += line + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string machineDir;
  bool info = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--machine" && i + 1 < argc) {
      machineDir = argv[++i];
    } else if (arg == "--info") {
      info = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      return Fail("unknown argument '" + std::string(arg) + "' (usage: runvane-scan [--info] [--machine DIR])");
    }
  }

  std::unique_ptr<runvane::platform::Machine> machine;
  if (!machineDir.empty()) {
    auto snapshot = std::make_unique<runvane::platform::SnapshotMachine>();
    const auto loaded = runvane::platform::LoadSnapshot(machineDir, *snapshot);
    if (!loaded.ok) return Fail(loaded.error);
    machine = std::move(snapshot);
  } else {
#ifdef RUNVANE_LIVE_MACHINE
    machine = runvane::platform::CreateLiveMachine();
#else
    return Fail("needs --machine DIR here: only the Windows build can scan the machine it runs on");
#endif
  }

  const auto& m = *machine;
  std::string out;
  if (info) {
    out = runvane::sysinfo::BuildHwInfo(m) + "\r\n\r\n" + runvane::sysinfo::BuildOsInfo(m) + "\r\n";
  } else {
    runvane::ScanLists lists([&m](std::string_view a, std::string_view b) { return m.CompareText(a, b); });
    runvane::RunScan(m, lists);
    out = Render(lists);
  }
#ifdef RUNVANE_LIVE_MACHINE
  _setmode(_fileno(stdout), _O_BINARY);  // UTF-8 and LF exactly as on the host
#endif
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}
