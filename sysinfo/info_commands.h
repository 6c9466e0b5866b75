// The "HW Info" and "OS Info" commands of the main window: each builds its
// text afresh and shows it in an information box with an OK button.
#pragma once

#include "commands/command_context.h"

namespace runvane::features {

// "Runvane [HW Information]". While the board and chassis values read WMI,
// the window's pending messages run after each row, so it keeps painting.
void ShowHwInfo(CommandContext& c);
// "Runvane [OS Information]".
void ShowOsInfo(CommandContext& c);

}  // namespace runvane::features
