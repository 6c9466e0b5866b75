/*
 * Maps one command-line switch to a monitor state, a power action code or the help box, and
 * carries it out. RunCommandLine lowers the text, FindSwitch matches it against each row's dash or
 * slash spelling, and the row's kind picks SetMonitorPower, DoPowerAction or the help message.
 * Text that matches no row shows the unknown-option box instead.
 */
#include "power/command_line.h"

#include <array>

#include "common/text.h"
#include "power/power_actions.h"

namespace runvane::power {
namespace {

using Kind = CommandLineSwitch::Kind;

// Action values follow the row order of the action table in power_actions.cpp, so -rst1 is 7,
// "Restart (Forced)"; Help rows carry 0, which nothing reads.
constexpr std::array<CommandLineSwitch, 17> kSwitches = {{
    {"-mon", "/mon", Kind::Monitor, kMonitorOn},
    {"-mos", "/mos", Kind::Monitor, kMonitorStandby},
    {"-mof", "/mof", Kind::Monitor, kMonitorOff},
    {"-lck", "/lck", Kind::Action, 1},
    {"-slp", "/slp", Kind::Action, 2},
    {"-hib", "/hib", Kind::Action, 3},
    {"-lgf0", "/lgf0", Kind::Action, 4},
    {"-lgf1", "/lgf1", Kind::Action, 5},
    {"-rst0", "/rst0", Kind::Action, 6},
    {"-rst1", "/rst1", Kind::Action, 7},
    {"-sht0", "/sht0", Kind::Action, 8},
    {"-sht1", "/sht1", Kind::Action, 9},
    {"-pwr0", "/pwr0", Kind::Action, 10},
    {"-pwr1", "/pwr1", Kind::Action, 11},
    {"-?", "/?", Kind::Help, 0},
    {"-h", "/h", Kind::Help, 0},
    {"-hlp", "/hlp", Kind::Help, 0},
}};

// The help lists only the dash spellings, and neither -hlp nor the slash forms.
constexpr const char* kHelpLines[] = {
    "Command Line Options:",
    "",
    "-mon\t: Monitor On",
    "-mos\t: Monitor Standby",
    "-mof\t: Monitor Off",
    "-lck\t: Lock Workstation",
    "-slp\t: Sleep",
    "-hib\t: Hibernate",
    "-lgf0\t: Log Off",
    "-lgf1\t: Log Off (Forced)",
    "-rst0\t: Restart",
    "-rst1\t: Restart (Forced)",
    "-sht0\t: Shutdown",
    "-sht1\t: Shutdown (Forced)",
    "-pwr0\t: Power Off",
    "-pwr1\t: Power Off (Forced)",
    "",
    "-?, -h\t: Show this help",
    "",
    "NOTE: Forced actions (Log Off, Restart, Shutdown, Power Off) will close all applications immediately. Any "
    "unsaved work will be lost.",
    "",
    "No confirmation dialog appears in CLI mode.",
};

}  // namespace

// Compares exactly, so the caller must lower the text first: "/RST0" matches only as "/rst0".
const CommandLineSwitch* FindSwitch(std::string_view loweredText) {
  for (const auto& row : kSwitches) {
    if (loweredText == row.dash || loweredText == row.slash) return &row;
  }
  return nullptr;
}

std::string CommandLineHelpText() {
  std::string text = kHelpLines[0];
  // CR LF goes between lines only, never after the last; empty entries become blank lines.
  for (std::size_t i = 1; i < std::size(kHelpLines); ++i) text += std::string("\r\n") + kHelpLines[i];
  return text;
}

std::string UnknownOptionText(std::string_view asGiven) {
  return "Unknown command line option: " + std::string(asGiven) + "\r\n\r\nUse -? for help.";
}

void RunCommandLine(PowerPlatform& p, desktop::Desktop& d, std::string_view text) {
  // Only the lookup uses the lowered text; the unknown-option box quotes the text as typed, e.g.
  // "-FOO".
  const CommandLineSwitch* row = FindSwitch(ToLower(text));
  if (!row) {
    d.ShowMessage(
        {"Runvane", UnknownOptionText(text), desktop::MessageIcon::Exclamation, desktop::MessageButtons::Ok, false});
    return;
  }
  switch (row->kind) {
    case Kind::Monitor:
      // No window exists here, so 0 is passed and the command is posted to the handle value -1.
      SetMonitorPower(p, d, 0, row->value);
      break;
    case Kind::Action:
      // Acts at once: the command line never confirms.
      DoPowerAction(p, row->value);
      break;
    case Kind::Help:
      d.ShowMessage(
          {"Runvane", CommandLineHelpText(), desktop::MessageIcon::Question, desktop::MessageButtons::Ok, false});
      break;
  }
}

}  // namespace runvane::power
