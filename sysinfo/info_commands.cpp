/*
 * Connects the two information commands to the desktop: each builds its text from the context's
 * machine and shows it in an information box with an OK button.
 */
#include "sysinfo/info_commands.h"

#include "sysinfo/hw_info.h"
#include "sysinfo/os_info.h"

namespace runvane::features {

void ShowHwInfo(CommandContext& c) {
  // The hook pumps pending window messages after each WMI row read for the board and chassis
  // values.
  const std::string text = sysinfo::BuildHwInfo(c.machine, [&c] { c.desktop.ProcessPendingMessages(); });
  c.desktop.ShowMessage(
      {"Runvane [HW Information]", text, desktop::MessageIcon::Information, desktop::MessageButtons::Ok});
}

void ShowOsInfo(CommandContext& c) {
  c.desktop.ShowMessage({"Runvane [OS Information]", sysinfo::BuildOsInfo(c.machine), desktop::MessageIcon::Information,
                         desktop::MessageButtons::Ok});
}

}  // namespace runvane::features
