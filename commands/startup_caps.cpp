/*
 * Fills the start-up flags in one pass: four Windows-version probes on the machine, then the power
 * platform asked about hibernation, and about suspend together with an active sleep timer.
 */
#include "commands/startup_caps.h"

#include "platform/os_version.h"
#include "power/power_actions.h"

namespace runvane {

StartupCaps ComputeStartupCaps(const platform::Machine& m, power::PowerPlatform& p) {
  StartupCaps caps;
  caps.Win2000 = platform::IsWin2000(m);
  caps.VistaOrLater = platform::IsVistaOrLater(m);
  caps.Win10OrLater = platform::IsWin10OrLater(m);
  caps.Win11OrLater = platform::IsWin11OrLater(m);
  caps.HibernateAvailable = power::CanHibernate(p);
  const bool canSuspend = power::CanSuspend(p);
  const bool timerActive = power::SleepTimerActive(p);
  caps.SleepAvailable = canSuspend && timerActive;
  return caps;
}

}  // namespace runvane
