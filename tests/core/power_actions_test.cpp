// The Power menu and the action codes against a recording platform: which
// calls each item makes, in which order, with which arguments.
#include "power/power_actions.h"

#include <gtest/gtest.h>

#include "fake_desktop.h"
#include "fake_power_platform.h"

namespace runvane::power {
namespace {

using Calls = std::vector<std::string>;

// This handle must appear in the recorded PostMessage text.
constexpr WindowHandle kMainWindow = 4242;
const std::string kBox = "MessageBox(Runvane [Power Action])";
// The call expected just before every sleep or hibernate.
const std::string kKeepAwakeOff = "SetThreadExecutionState(0x80000000)";

struct MenuCase {
  const char* name;
  int index;
  desktop::MessageAnswer answer;
  Calls want;
};

// Menu indexes: 0 to 2 set monitor power; 3, 7, 10, 13 and 16 are separators that make no calls.
// Lock, sleep and hibernate (4 to 6) never show a box, so answer No still acts. Every later item
// shows a box first, and only Yes goes on; No or a closed box stops after it. Each forced item's
// ExitWindowsEx flags are the plain item's plus 4 (0→4, 2→6, 1→5, 8→12). Index 19 and -1 make no
// calls.
TEST(PowerMenuCommand, MakesTheCallsOfItsItem) {
  const MenuCase cases[] = {
      {"MonitorOn",
       0,
       desktop::MessageAnswer::Yes,
       {"ProcessPendingMessages", "PostMessage(4242, WM_SYSCOMMAND, SC_MONITORPOWER, -1)"}},
      {"MonitorStandby",
       1,
       desktop::MessageAnswer::Yes,
       {"ProcessPendingMessages", "PostMessage(4242, WM_SYSCOMMAND, SC_MONITORPOWER, 1)"}},
      {"MonitorOff",
       2,
       desktop::MessageAnswer::Yes,
       {"ProcessPendingMessages", "PostMessage(4242, WM_SYSCOMMAND, SC_MONITORPOWER, 2)"}},
      {"Separator3", 3, desktop::MessageAnswer::Yes, {}},
      {"LockNeverAsks", 4, desktop::MessageAnswer::No, {"LockWorkStation()"}},
      {"SleepNeverAsks",
       5,
       desktop::MessageAnswer::No,
       {"IsPwrSuspendAllowed", kKeepAwakeOff, "SetSuspendState(FALSE, FALSE, FALSE)"}},
      {"HibernateNeverAsks",
       6,
       desktop::MessageAnswer::No,
       {"IsPwrHibernateAllowed", kKeepAwakeOff, "SetSuspendState(TRUE, FALSE, FALSE)"}},
      {"Separator7", 7, desktop::MessageAnswer::Yes, {}},
      {"LogOffYes", 8, desktop::MessageAnswer::Yes, {kBox, "EnableShutdownPrivilege()", "ExitWindowsEx(0, 0)"}},
      {"LogOffForcedYes", 9, desktop::MessageAnswer::Yes, {kBox, "EnableShutdownPrivilege()", "ExitWindowsEx(4, 0)"}},
      {"Separator10", 10, desktop::MessageAnswer::Yes, {}},
      {"RestartYes", 11, desktop::MessageAnswer::Yes, {kBox, "EnableShutdownPrivilege()", "ExitWindowsEx(2, 0)"}},
      {"RestartNo", 11, desktop::MessageAnswer::No, {kBox}},
      {"RestartBoxClosed", 11, desktop::MessageAnswer::Dismissed, {kBox}},
      {"RestartForcedYes", 12, desktop::MessageAnswer::Yes, {kBox, "EnableShutdownPrivilege()", "ExitWindowsEx(6, 0)"}},
      {"Separator13", 13, desktop::MessageAnswer::Yes, {}},
      {"ShutdownYes", 14, desktop::MessageAnswer::Yes, {kBox, "EnableShutdownPrivilege()", "ExitWindowsEx(1, 0)"}},
      {"ShutdownForcedYes",
       15,
       desktop::MessageAnswer::Yes,
       {kBox, "EnableShutdownPrivilege()", "ExitWindowsEx(5, 0)"}},
      {"ShutdownForcedNo", 15, desktop::MessageAnswer::No, {kBox}},
      {"Separator16", 16, desktop::MessageAnswer::Yes, {}},
      {"PowerOffYes", 17, desktop::MessageAnswer::Yes, {kBox, "EnableShutdownPrivilege()", "ExitWindowsEx(8, 0)"}},
      {"PowerOffForcedYes",
       18,
       desktop::MessageAnswer::Yes,
       {kBox, "EnableShutdownPrivilege()", "ExitWindowsEx(12, 0)"}},
      {"PowerOffForcedNo", 18, desktop::MessageAnswer::No, {kBox}},
      {"PastTheEnd", 19, desktop::MessageAnswer::Yes, {}},
      {"Negative", -1, desktop::MessageAnswer::Yes, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePowerPlatform p;
    // The desktop records into p.calls, so boxes and platform calls land in one ordered list.
    desktop::FakeDesktop d(p.calls);
    d.answer = c.answer;
    PowerMenuCommand(p, d, kMainWindow, c.index);
    EXPECT_EQ(p.calls, c.want);
  }
}

// Index 12 is Restart (Forced). The text names the action with a blank before "?", and No is the
// default button.
TEST(PowerMenuCommand, ConfirmationIsAStopBoxWithNoAsDefault) {
  FakePowerPlatform p;
  desktop::FakeDesktop d(p.calls);
  d.answer = desktop::MessageAnswer::No;
  PowerMenuCommand(p, d, kMainWindow, 12);
  ASSERT_EQ(d.boxes.size(), 1u);
  const desktop::MessageBoxSpec& box = d.boxes[0];
  EXPECT_EQ(box.title, "Runvane [Power Action]");
  EXPECT_EQ(box.text, "Are you sure you want to Restart (Forced) ?\r\n\r\nAny unsaved work will be lost.");
  EXPECT_EQ(box.icon, desktop::MessageIcon::Stop);
  EXPECT_EQ(box.buttons, desktop::MessageButtons::YesNo);
  EXPECT_TRUE(box.secondButtonDefault);
}

// "Power Off (Forced)" has single blanks between its words.
TEST(PowerMenuCommand, PowerOffForcedIsNamedWithOneBlank) {
  FakePowerPlatform p;
  desktop::FakeDesktop d(p.calls);
  d.answer = desktop::MessageAnswer::No;
  PowerMenuCommand(p, d, kMainWindow, 18);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].text, "Are you sure you want to Power Off (Forced) ?\r\n\r\nAny unsaved work will be lost.");
}

// Code 2 is Sleep and 3 is Hibernate. A refused or failed check stops right after the query, with
// no keep-awake or suspend call.
TEST(DoPowerAction, SleepAndHibernateDoNothingWhenTheSystemRefuses) {
  FakePowerPlatform p;
  desktop::FakeDesktop d(p.calls);
  p.suspendAllowed = false;
  p.hibernateAllowed = std::nullopt;  // the call failed
  DoPowerAction(p, 2);
  DoPowerAction(p, 3);
  EXPECT_EQ(p.calls, (Calls{"IsPwrSuspendAllowed", "IsPwrHibernateAllowed"}));
}

// Codes outside 1 to 11, such as 12, which lies just past the last, make no calls and are named
// "Unknown Action".
TEST(DoPowerAction, UnknownCodesDoNothing) {
  for (int code : {0, 12, -3, 100}) {
    FakePowerPlatform p;
    desktop::FakeDesktop d(p.calls);
    DoPowerAction(p, code);
    EXPECT_TRUE(p.calls.empty()) << code;
    EXPECT_EQ(PowerActionName(code), "Unknown Action") << code;
  }
}

TEST(PowerActionName, NamesEveryCode) {
  const char* names[] = {"Lock Workstation",  "Sleep",     "Hibernate",         "Log Off",
                         "Log Off (Forced)",  "Restart",   "Restart (Forced)",  "Shutdown",
                         "Shutdown (Forced)", "Power Off", "Power Off (Forced)"};
  // Codes start at 1, so the name for a code is at code - 1.
  for (int code = 1; code <= 11; ++code) EXPECT_EQ(PowerActionName(code), names[code - 1]) << code;
}

// Window 0 makes the message go to handle -1.
TEST(SetMonitorPower, WithoutAWindowPostsToMinusOne) {
  FakePowerPlatform p;
  desktop::FakeDesktop d(p.calls);
  SetMonitorPower(p, d, 0, kMonitorOff);
  EXPECT_EQ(p.calls, (Calls{"ProcessPendingMessages", "PostMessage(-1, WM_SYSCOMMAND, SC_MONITORPOWER, 2)"}));
}

// Keeping awake adds the low bit to 0x80000000, giving 0x80000001; turning it off sends 0x80000000
// alone.
TEST(SetKeepAwake, AddsSystemRequiredOnlyWhenAsked) {
  FakePowerPlatform p;
  desktop::FakeDesktop d(p.calls);
  SetKeepAwake(p, true);
  SetKeepAwake(p, false);
  EXPECT_EQ(p.calls, (Calls{"SetThreadExecutionState(0x80000001)", "SetThreadExecutionState(0x80000000)"}));
}

struct SleepTimerCase {
  const char* name;
  std::optional<std::uint8_t> acLine;
  std::optional<IdleTimeouts> policies;
  bool want;
};

// IdleTimeouts lists the mains timeout first, then battery. acLine 1 reads the mains timeout and 0
// the battery one; 255 and a failed status read the battery one. Failed policies, and timeouts of
// zero or less, mean no active timer.
TEST(SleepTimerActive, ReadsTheTimeoutOfTheCurrentPowerSource) {
  const SleepTimerCase cases[] = {
      {"MainsWithMainsTimeout", 1, IdleTimeouts{900, 0}, true},
      {"MainsWithBatteryOnlyTimeout", 1, IdleTimeouts{0, 600}, false},
      {"BatteryWithBatteryTimeout", 0, IdleTimeouts{0, 600}, true},
      {"BatteryWithMainsOnlyTimeout", 0, IdleTimeouts{900, 0}, false},
      {"UnknownSourceReadsBattery", 255, IdleTimeouts{0, 600}, true},
      {"StatusFailedReadsBattery", std::nullopt, IdleTimeouts{900, 600}, true},
      {"StatusFailedBatteryNever", std::nullopt, IdleTimeouts{900, 0}, false},
      {"PoliciesFailed", 1, std::nullopt, false},
      {"NegativeTimeoutIsNotActive", 1, IdleTimeouts{-1, -1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePowerPlatform p;
    desktop::FakeDesktop d(p.calls);
    p.acLine = c.acLine;
    p.policies = c.policies;
    EXPECT_EQ(SleepTimerActive(p), c.want);
  }
}

// A failed query reads as false, while a successful one returns its own answer.
TEST(CanSuspendAndHibernate, FailedCallsReadFalse) {
  FakePowerPlatform p;
  desktop::FakeDesktop d(p.calls);
  p.suspendAllowed = std::nullopt;
  p.hibernateAllowed = std::nullopt;
  EXPECT_FALSE(CanSuspend(p));
  EXPECT_FALSE(CanHibernate(p));
  p.suspendAllowed = true;
  p.hibernateAllowed = false;
  EXPECT_TRUE(CanSuspend(p));
  EXPECT_FALSE(CanHibernate(p));
}

}  // namespace
}  // namespace runvane::power
