/*
 * Turns action codes 1..11 into lock, sleep, hibernate or ExitWindowsEx calls through
 * PowerPlatform, and maps Power menu indices onto those codes or monitor states. kActions, indexed
 * by code - 1, gives both the name and the step; kPowerMenu is indexed by menu position with
 * separators counted, so inserting an item shifts every index after it. PowerMenuCommand confirms
 * the rows marked for it before calling DoPowerAction, which the command line calls directly.
 */
#include "power/power_actions.h"

#include <array>

namespace runvane::power {
namespace {

struct ActionRow {
  const char* name;
  enum class Step { Lock, Sleep, Hibernate, ExitWindows } step;
  std::uint32_t exitFlags;  // for ExitWindows
};

using Step = ActionRow::Step;

// Indexed by action code - 1.
constexpr std::array<ActionRow, 11> kActions = {{
    {"Lock Workstation", Step::Lock, 0},
    {"Sleep", Step::Sleep, 0},
    {"Hibernate", Step::Hibernate, 0},
    {"Log Off", Step::ExitWindows, kEwxLogoff},
    {"Log Off (Forced)", Step::ExitWindows, kEwxLogoff | kEwxForce},
    {"Restart", Step::ExitWindows, kEwxReboot},
    {"Restart (Forced)", Step::ExitWindows, kEwxReboot | kEwxForce},
    {"Shutdown", Step::ExitWindows, kEwxShutdown},
    {"Shutdown (Forced)", Step::ExitWindows, kEwxShutdown | kEwxForce},
    {"Power Off", Step::ExitWindows, kEwxPowerOff},
    {"Power Off (Forced)", Step::ExitWindows, kEwxPowerOff | kEwxForce},
}};

const ActionRow* FindAction(int code) {
  // Checked before subtracting, so 0 or 12 give null instead of reading outside the array; code 4
  // reads kActions[3], "Log Off".
  if (code < 1 || code > static_cast<int>(kActions.size())) return nullptr;
  return &kActions[static_cast<std::size_t>(code - 1)];
}

using Kind = PowerMenuAction::Kind;

// The Power menu, by index; separators stand at 3, 7, 10, 13 and 16.
constexpr std::array<PowerMenuAction, 19> kPowerMenu = {{
    {Kind::Monitor, kMonitorOn, false},       // 0 Monitor On
    {Kind::Monitor, kMonitorStandby, false},  // 1 Monitor Standby
    {Kind::Monitor, kMonitorOff, false},      // 2 Monitor Off
    {Kind::None, 0, false},                   // 3 -
    {Kind::Action, 1, false},                 // 4 Lock
    {Kind::Action, 2, false},                 // 5 Sleep
    {Kind::Action, 3, false},                 // 6 Hibernate
    {Kind::None, 0, false},                   // 7 -
    {Kind::Action, 4, true},                  // 8 Log Off
    {Kind::Action, 5, true},                  // 9 Log Off (Forced)
    {Kind::None, 0, false},                   // 10 -
    {Kind::Action, 6, true},                  // 11 Restart
    {Kind::Action, 7, true},                  // 12 Restart (Forced)
    {Kind::None, 0, false},                   // 13 -
    {Kind::Action, 8, true},                  // 14 Shutdown
    {Kind::Action, 9, true},                  // 15 Shutdown (Forced)
    {Kind::None, 0, false},                   // 16 -
    {Kind::Action, 10, true},                 // 17 Power Off
    {Kind::Action, 11, true},                 // 18 Power Off  (Forced)
}};

}  // namespace

std::string PowerActionName(int code) {
  const ActionRow* row = FindAction(code);
  // Unknown codes still yield text, so the confirmation box always has a name to show.
  return row ? row->name : "Unknown Action";
}

void DoPowerAction(PowerPlatform& p, int code) {
  const ActionRow* row = FindAction(code);
  // An unknown code does nothing and reports nothing.
  if (!row) return;
  switch (row->step) {
    case Step::Lock:
      p.LockWorkStation();
      break;
    case Step::Sleep:
      // When suspend is not allowed, or the platform gives no answer, the step is dropped without
      // calling SetSuspendState.
      if (!CanSuspend(p)) return;
      // Clears any system-required request first, leaving only the continuous flag set for this
      // thread.
      SetKeepAwake(p, false);
      // The first argument chooses hibernate; false here, true in the case below.
      p.SetSuspendState(false, false, false);
      break;
    case Step::Hibernate:
      if (!CanHibernate(p)) return;
      SetKeepAwake(p, false);
      p.SetSuspendState(true, false, false);
      break;
    case Step::ExitWindows:
      // The privilege may stay off (a restricted token); the platform then
      // decides what ExitWindowsEx does, and nothing is reported either way.
      p.EnableShutdownPrivilege();
      p.ExitWindowsEx(row->exitFlags, 0);
      break;
  }
}

void SetMonitorPower(PowerPlatform& p, desktop::Desktop& d, WindowHandle window, int state) {
  d.ProcessPendingMessages();
  p.PostMonitorPower(window != 0 ? window : WindowHandle{-1}, state);
}

void SetKeepAwake(PowerPlatform& p, bool systemRequired) {
  // false sets 0x80000000 alone, ending an earlier system-required request; true sets 0x80000001.
  p.SetThreadExecutionState(kEsContinuous | (systemRequired ? kEsSystemRequired : 0u));
}

// An empty answer counts as not allowed.
bool CanSuspend(PowerPlatform& p) { return p.IsPwrSuspendAllowed().value_or(false); }

bool CanHibernate(PowerPlatform& p) { return p.IsPwrHibernateAllowed().value_or(false); }

bool SleepTimerActive(PowerPlatform& p) {
  const std::uint8_t acLine = p.AcLineStatus().value_or(0);
  const IdleTimeouts timeouts = p.CurrentPowerPolicies().value_or(IdleTimeouts{});
  // A missing AC status reads as 0 and so picks the battery timeout: AC 1 with an ac timeout of
  // 900 gives true, AC 0 with a dc timeout of 0 gives false.
  return acLine == 1 ? timeouts.ac > 0 : timeouts.dc > 0;
}

PowerMenuAction PowerMenuActionAt(int index) {
  // Out-of-range indices return the default None action, which PowerMenuCommand ignores.
  if (index < 0 || index >= static_cast<int>(kPowerMenu.size())) return {};
  return kPowerMenu[static_cast<std::size_t>(index)];
}

std::string PowerConfirmationText(int code) {
  return "Are you sure you want to " + PowerActionName(code) + " ?\r\n\r\nAny unsaved work will be lost.";
}

void PowerMenuCommand(PowerPlatform& p, desktop::Desktop& d, WindowHandle mainWindow, int index) {
  const PowerMenuAction action = PowerMenuActionAt(index);
  switch (action.kind) {
    case Kind::None:
      return;
    case Kind::Monitor:
      SetMonitorPower(p, d, mainWindow, action.value);
      return;
    case Kind::Action:
      break;
  }
  // Only the Log Off, Restart, Shutdown and Power Off rows (indices 8 to 18) ask; Lock, Sleep and
  // Hibernate act at once.
  if (action.confirm) {
    desktop::MessageBoxSpec box;
    box.title = "Runvane [Power Action]";
    box.text = PowerConfirmationText(action.value);
    box.icon = desktop::MessageIcon::Stop;
    box.buttons = desktop::MessageButtons::YesNo;
    // Makes No, the second of Yes and No, the default button.
    box.secondButtonDefault = true;
    // Any answer other than Yes cancels the action.
    if (d.ShowMessage(box) != desktop::MessageAnswer::Yes) return;
  }
  DoPowerAction(p, action.value);
}

}  // namespace runvane::power
