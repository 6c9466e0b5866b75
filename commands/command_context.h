// What a command of the main window works with: the machine it reads, the
// lists of the last scan, the desktop and power platforms it calls, the
// start-up flags and the window that owns its boxes. The window fills one for
// each command; tests fill one with a snapshot machine and recording fakes.
#pragma once

#include "commands/startup_caps.h"
#include "desktop/desktop.h"
#include "platform/machine.h"
#include "power/power_platform.h"
#include "scan/scan.h"

namespace runvane {

struct CommandContext {
  const platform::Machine& machine;
  const ScanLists& lists;
  desktop::Desktop& desktop;
  power::PowerPlatform& power;
  const StartupCaps& caps;
  desktop::WindowHandle window = 0;
};

}  // namespace runvane
