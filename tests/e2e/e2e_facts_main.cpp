// runvane-e2e-facts (host): what the end-to-end scripts expect of runvane.exe
// and what they lay down in a Wine prefix, answered by the program's own code
// run against recording fakes, so that no script keeps a second copy.
//
//   runvane-e2e-facts box [ARGS...]     the box runvane.exe started with ARGS shows
//   runvane-e2e-facts menu-box NAME     the box a menu command shows, NAME as the
//                                       driver names it (restart), answered No
//   runvane-e2e-facts version-box       the box a Windows older than 2000 gets
//   runvane-e2e-facts probed-files SAMPLE
//       the real paths of the files a scan of samples/NAME probes, one a line
//       ("C:\Windows\SysWOW64\d3d12.dll"): the files whose presence the prefix
//       must match
//   runvane-e2e-facts read-keys SAMPLE
//       the registry keys a scan of samples/NAME opens, as the registry
//       editor names them, each below no other listed
//       ("HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\DirectX"): the keys whose
//       contents the prefix must match, Wine's own values there included
//
// Boxes print as the driver prints what it sees (driver_protocol.h). Exits 1
// when the command shows no box, 2 on a usage error or an unreadable sample.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/features.h"
#include "app/menu_model.h"
#include "app/startup.h"
#include "common/collation.h"
#include "driver_protocol.h"
#include "fake_desktop.h"
#include "fake_power_platform.h"
#include "platform/forwarding_machine.h"
#include "platform/snapshot/snapshot_machine.h"
#include "power/command_line.h"
#include "scan/scan.h"

namespace {

using namespace runvane;

// The buttons as Windows lays them out for the box, the default one marked.
std::string Buttons(const desktop::MessageBoxSpec& box) {
  const std::vector<std::string> names = box.buttons == desktop::MessageButtons::YesNo
                                             ? std::vector<std::string>{"Yes", "No"}
                                             : std::vector<std::string>{"OK"};
  const std::size_t byDefault = box.secondButtonDefault && names.size() > 1 ? 1 : 0;
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) out += (i ? " " : "") + names[i] + (i == byDefault ? "*" : "");
  return out;
}

int PrintFirstBox(const std::vector<desktop::MessageBoxSpec>& boxes) {
  if (boxes.empty()) {
    std::fputs("runvane-e2e-facts: no message box\n", stderr);
    return 1;
  }
  const auto& box = boxes.front();
  std::printf("%s\n", e2e::BoxLines(box.title, box.text, Buttons(box)).c_str());
  return 0;
}

// A machine that notes every file probe, as the real path it reaches.
class ProbeRecorder final : public platform::ForwardingMachine {
 public:
  explicit ProbeRecorder(const platform::SnapshotMachine& m) : ForwardingMachine(m), m_(m) {}

  std::optional<std::uint64_t> FileLength(std::string_view path) const override {
    Note(path);
    return m_.FileLength(path);
  }
  bool IsFile(std::string_view path) const override {
    Note(path);
    return m_.IsFile(path);
  }

  // Each real path once, in the spelling first probed.
  const std::set<std::string, NoCaseLess>& Probed() const { return probed_; }

 private:
  void Note(std::string_view path) const { probed_.insert(m_.RealPath(path)); }

  const platform::SnapshotMachine& m_;
  mutable std::set<std::string, NoCaseLess> probed_;
};

int ProbedFiles(const std::string& folder) {
  platform::SnapshotMachine machine;
  const auto loaded = platform::LoadSnapshot(folder, machine);
  if (!loaded.ok) {
    std::fprintf(stderr, "runvane-e2e-facts: %s\n", loaded.error.c_str());
    return 2;
  }
  const ProbeRecorder recorder(machine);
  ScanLists lists(CompareLikeWindows);
  RunScan(recorder, lists);
  for (const auto& path : recorder.Probed()) std::printf("%s\n", path.c_str());
  return 0;
}

// A machine that notes every key a scan opens, with its root.
class KeyRecorder final : public platform::ForwardingMachine {
 public:
  using ForwardingMachine::ForwardingMachine;

  std::unique_ptr<platform::RegKeyReader> OpenKey(platform::RegRoot root, std::string_view path) const override {
    std::string key(root == platform::RegRoot::LocalMachine ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\");
    key += path;
    while (!key.empty() && key.back() == '\\') key.pop_back();
    opened_.insert(key);
    return ForwardingMachine::OpenKey(root, path);
  }

  // The keys opened, without those that lie below another one of them.
  std::vector<std::string> Outermost() const {
    std::vector<std::string> out;
    for (const std::string& key : opened_) {  // in order: a parent comes right before its subkeys
      const bool below = !out.empty() && key.size() > out.back().size() &&
                         EqualsNoCase(std::string_view(key).substr(0, out.back().size()), out.back()) &&
                         key[out.back().size()] == '\\';
      if (!below) out.push_back(key);
    }
    return out;
  }

 private:
  mutable std::set<std::string, NoCaseLess> opened_;
};

int ReadKeys(const std::string& folder) {
  platform::SnapshotMachine machine;
  const auto loaded = platform::LoadSnapshot(folder, machine);
  if (!loaded.ok) {
    std::fprintf(stderr, "runvane-e2e-facts: %s\n", loaded.error.c_str());
    return 2;
  }
  const KeyRecorder recorder(machine);
  ScanLists lists(CompareLikeWindows);
  RunScan(recorder, lists);
  for (const auto& key : recorder.Outermost()) std::printf("%s\n", key.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "box") {
    std::string line = "\"runvane.exe\"";
    for (int i = 2; i < argc; ++i) line += std::string(" ") + argv[i];
    power::FakePowerPlatform power;
    desktop::FakeDesktop desktop;
    power::RunCommandLine(power, desktop, CommandLineArguments(line));
    return PrintFirstBox(desktop.boxes);
  }
  if (command == "menu-box" && argc == 3) {
    const int id = e2e::NamedCommand(argv[2]);
    if (id == 0) {
      std::fprintf(stderr, "runvane-e2e-facts: no menu command named %s\n", argv[2]);
      return 2;
    }
    platform::SnapshotMachine machine;
    const ScanLists lists(CompareLikeWindows);
    desktop::FakeDesktop desktop;
    desktop.answer = desktop::MessageAnswer::No;
    power::FakePowerPlatform power;
    const StartupCaps caps;
    CommandContext context{machine, lists, desktop, power, caps, 0};
    features::RunMenuCommand(MenuCommandFor(id), context);
    return PrintFirstBox(desktop.boxes);
  }
  if (command == "version-box" && argc == 2) return PrintFirstBox({UnsupportedVersionBox()});
  if (command == "probed-files" && argc == 3) return ProbedFiles(argv[2]);
  if (command == "read-keys" && argc == 3) return ReadKeys(argv[2]);
  std::fputs(
      "usage: runvane-e2e-facts box [ARGS...] | menu-box NAME | version-box | probed-files SAMPLE | read-keys SAMPLE\n",
      stderr);
  return 2;
}
