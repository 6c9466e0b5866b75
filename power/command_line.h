// The command-line power interface: one switch per run, no window, no
// confirmation.
#pragma once

#include <string>
#include <string_view>

#include "desktop/desktop.h"
#include "power/power_platform.h"

namespace runvane::power {

struct CommandLineSwitch {
  const char* dash;   // "-rst0"
  const char* slash;  // "/rst0"
  enum class Kind { Monitor, Action, Help } kind;
  int value;  // monitor state or action code
};

// The switch rows in the order they are tried.
const CommandLineSwitch* FindSwitch(std::string_view loweredText);

// The help box text (tabs between switch and description, CR LF lines).
std::string CommandLineHelpText();

// "Unknown command line option: -foo\r\n\r\nUse -? for help."
std::string UnknownOptionText(std::string_view asGiven);

// Carries out the command line (trimmed, not empty) and returns; the caller
// then ends the program. Never shows the main window.
void RunCommandLine(PowerPlatform& p, desktop::Desktop& d, std::string_view text);

}  // namespace runvane::power
