// The start-up flags: fixed once by Main before the window exists and read
// by the menus (Control Panel captions and command lines, Sleep, Hibernate).
#pragma once

#include "platform/machine.h"
#include "power/power_platform.h"

namespace runvane {

struct StartupCaps {
  bool Win2000 = false;
  bool VistaOrLater = false;
  bool Win10OrLater = false;
  bool Win11OrLater = false;
  bool SleepAvailable = false;
  bool HibernateAvailable = false;
};

// Probes in the order Win2000, VistaOrLater, Win10OrLater, Win11OrLater,
// HibernateAvailable, SleepAvailable. Sleep needs suspend allowed and an
// active sleep time-out on the current power source; both are asked.
StartupCaps ComputeStartupCaps(const platform::Machine& m, power::PowerPlatform& p);

}  // namespace runvane
