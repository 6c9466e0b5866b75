// What a command of the main window gets, made of a snapshot machine and
// recording fakes: the desktop writes into the power fake's call log, so a
// test sees the calls of both in order. The window handle is 4242.
#pragma once

#include <string>

#include "commands/command_context.h"
#include "common/collation.h"
#include "fake_desktop.h"
#include "fake_power_platform.h"
#include "platform/snapshot/snapshot_machine.h"

namespace runvane::testing {

struct FakeWindow {
  platform::SnapshotMachine machine;
  ScanLists lists{CompareLikeWindows};
  power::FakePowerPlatform power;
  desktop::FakeDesktop desktop{power.calls};
  StartupCaps caps;
  CommandContext context{machine, lists, desktop, power, caps, 4242};
};

// The window after its scan of a sample machine (samples/NAME), keeping
// each line's evidence as the window does.
struct SampleWindow : FakeWindow {
  explicit SampleWindow(const std::string& sample) {
    loaded = platform::LoadSnapshot(std::string(RUNVANE_SAMPLES_DIR) + "/" + sample, machine).ok;
    for (const CategoryInfo& c : Categories()) lists[c.category].KeepEvidence(true);
    RunScan(machine, lists);
  }
  bool loaded = false;
};

}  // namespace runvane::testing
