// The command-line switches against a recording platform: one switch per
// run, no confirmation, the help and unknown-option boxes with their texts.
#include "power/command_line.h"

#include <gtest/gtest.h>

#include "fake_desktop.h"
#include "fake_power_platform.h"

namespace runvane::power {
namespace {

using Calls = std::vector<std::string>;

// Every monitor case appends its own last argument and the closing parenthesis to this prefix.
const std::string kMonitor = "PostMessage(-1, WM_SYSCOMMAND, SC_MONITORPOWER, ";
const std::string kKeepAwakeOff = "SetThreadExecutionState(0x80000000)";

// Every log-off, restart, shutdown and power-off switch first enables the shutdown privilege, then
// calls ExitWindowsEx with its flags and a zero second argument. In the table, each forced "1"
// switch uses its "0" switch's flags plus 4: 0→4, 2→6, 1→5, 8→12.
Calls Exit(int flags) { return {"EnableShutdownPrivilege()", "ExitWindowsEx(" + std::to_string(flags) + ", 0)"}; }

// One row per switch: the text passed in and the exact sequence of recorded calls.
struct SwitchCase {
  const char* text;
  Calls want;
};

TEST(RunCommandLine, EachSwitchMakesItsCallsWithoutAsking) {
  // Both the '-' and the '/' prefix, in any letter case, name the same switch.
  const SwitchCase cases[] = {
      {"-mon", {"ProcessPendingMessages", kMonitor + "-1)"}},
      {"/mon", {"ProcessPendingMessages", kMonitor + "-1)"}},
      {"-MON", {"ProcessPendingMessages", kMonitor + "-1)"}},
      {"/Mon", {"ProcessPendingMessages", kMonitor + "-1)"}},
      {"-mos", {"ProcessPendingMessages", kMonitor + "1)"}},
      {"/mos", {"ProcessPendingMessages", kMonitor + "1)"}},
      {"-mof", {"ProcessPendingMessages", kMonitor + "2)"}},
      {"/MOF", {"ProcessPendingMessages", kMonitor + "2)"}},
      {"-lck", {"LockWorkStation()"}},
      {"/lck", {"LockWorkStation()"}},
      {"-slp", {"IsPwrSuspendAllowed", kKeepAwakeOff, "SetSuspendState(FALSE, FALSE, FALSE)"}},
      {"/slp", {"IsPwrSuspendAllowed", kKeepAwakeOff, "SetSuspendState(FALSE, FALSE, FALSE)"}},
      {"-hib", {"IsPwrHibernateAllowed", kKeepAwakeOff, "SetSuspendState(TRUE, FALSE, FALSE)"}},
      {"/hib", {"IsPwrHibernateAllowed", kKeepAwakeOff, "SetSuspendState(TRUE, FALSE, FALSE)"}},
      {"-lgf0", Exit(0)},
      {"/lgf0", Exit(0)},
      {"-lgf1", Exit(4)},
      {"/lgf1", Exit(4)},
      {"-rst0", Exit(2)},
      {"/rst0", Exit(2)},
      {"-rst1", Exit(6)},
      {"/RST1", Exit(6)},
      {"-sht0", Exit(1)},
      {"/sht0", Exit(1)},
      {"-sht1", Exit(5)},
      {"/sht1", Exit(5)},
      {"-pwr0", Exit(8)},
      {"/pwr0", Exit(8)},
      {"-pwr1", Exit(12)},
      {"/pwr1", Exit(12)},
  };
  // A new platform and desktop for every case, so that no calls carry over. The desktop records
  // into the platform's list, so a message box would appear in the same sequence as the power
  // calls.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FakePowerPlatform p;
    desktop::FakeDesktop d(p.calls);
    d.answer = desktop::MessageAnswer::No;  // would cancel, were anything asked
    RunCommandLine(p, d, c.text);
    EXPECT_EQ(p.calls, c.want);
  }
}

// The sleep switch checks only that suspend is allowed. Actions() leaves out that query, so only
// what was done is compared.
TEST(RunCommandLine, SleepNeedsOnlySuspendAllowedNotTheSchemeTimeout) {
  FakePowerPlatform p;
  desktop::FakeDesktop d(p.calls);
  p.policies = std::nullopt;  // no sleep time-out: the menu item would stay disabled
  RunCommandLine(p, d, "-slp");
  EXPECT_EQ(p.Actions(), (Calls{kKeepAwakeOff, "SetSuspendState(FALSE, FALSE, FALSE)"}));
}

// Both runs share one platform, so a single empty list shows that neither the keep-awake reset nor
// SetSuspendState was called for either switch.
TEST(RunCommandLine, SleepAndHibernateDoNothingWhereNotAllowed) {
  FakePowerPlatform p;
  desktop::FakeDesktop d(p.calls);
  p.suspendAllowed = false;
  p.hibernateAllowed = false;
  RunCommandLine(p, d, "-slp");
  RunCommandLine(p, d, "/hib");
  EXPECT_TRUE(p.Actions().empty());
}

// Lines end in CRLF, each option is separated from its description by a tab, and the last line has
// no line break.
const char* const kHelpText =
    "Command Line Options:\r\n"
    "\r\n"
    "-mon\t: Monitor On\r\n"
    "-mos\t: Monitor Standby\r\n"
    "-mof\t: Monitor Off\r\n"
    "-lck\t: Lock Workstation\r\n"
    "-slp\t: Sleep\r\n"
    "-hib\t: Hibernate\r\n"
    "-lgf0\t: Log Off\r\n"
    "-lgf1\t: Log Off (Forced)\r\n"
    "-rst0\t: Restart\r\n"
    "-rst1\t: Restart (Forced)\r\n"
    "-sht0\t: Shutdown\r\n"
    "-sht1\t: Shutdown (Forced)\r\n"
    "-pwr0\t: Power Off\r\n"
    "-pwr1\t: Power Off (Forced)\r\n"
    "\r\n"
    "-?, -h\t: Show this help\r\n"
    "\r\n"
    "NOTE: Forced actions (Log Off, Restart, Shutdown, Power Off) will close all applications immediately. Any "
    "unsaved work will be lost.\r\n"
    "\r\n"
    "No confirmation dialog appears in CLI mode.";

// -hlp and any letter case also open the help. The box, titled with the application's name, is the
// only recorded call.
TEST(RunCommandLine, HelpSwitchesShowTheHelpBox) {
  for (const char* text : {"-?", "/?", "-h", "/h", "-hlp", "/hlp", "-HLP", "/H"}) {
    SCOPED_TRACE(text);
    FakePowerPlatform p;
    desktop::FakeDesktop d(p.calls);
    RunCommandLine(p, d, text);
    ASSERT_EQ(p.calls, (Calls{"MessageBox(Runvane)"}));
    EXPECT_EQ(d.boxes[0].text, kHelpText);
    EXPECT_EQ(d.boxes[0].icon, desktop::MessageIcon::Question);
    EXPECT_EQ(d.boxes[0].buttons, desktop::MessageButtons::Ok);
  }
}

struct UnknownCase {
  const char* text;
  const char* shown;
};

// Any text that is not exactly one known switch, compared whole, gets this box with the text
// quoted unchanged. "-rst" lacks its digit, "mon" lacks a prefix and "--mon" has two dashes, so
// none of them is a switch.
TEST(RunCommandLine, AnythingElseShowsTheUnknownOptionBoxQuotingTheText) {
  const UnknownCase cases[] = {
      {"-foo", "Unknown command line option: -foo\r\n\r\nUse -? for help."},
      {"-Mon -LCK", "Unknown command line option: -Mon -LCK\r\n\r\nUse -? for help."},  // compared as a whole
      {"C:\\Users\\Dana\\report.txt",
       "Unknown command line option: C:\\Users\\Dana\\report.txt\r\n\r\nUse -? for help."},
      {"mon", "Unknown command line option: mon\r\n\r\nUse -? for help."},
      {"--mon", "Unknown command line option: --mon\r\n\r\nUse -? for help."},
      {"-rst", "Unknown command line option: -rst\r\n\r\nUse -? for help."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FakePowerPlatform p;
    desktop::FakeDesktop d(p.calls);
    RunCommandLine(p, d, c.text);
    // ASSERT, so that boxes[0] is never read when no box was shown.
    ASSERT_EQ(p.calls, (Calls{"MessageBox(Runvane)"}));
    EXPECT_EQ(d.boxes[0].text, c.shown);
    EXPECT_EQ(d.boxes[0].icon, desktop::MessageIcon::Exclamation);
    EXPECT_EQ(d.boxes[0].buttons, desktop::MessageButtons::Ok);
  }
}

}  // namespace
}  // namespace runvane::power
