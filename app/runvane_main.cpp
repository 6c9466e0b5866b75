// runvane.exe: Main. One instance, Windows 2000 or newer; a command line
// runs one power action (or shows help) without a window, otherwise the main
// window opens and the program lives in its message loop.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include "app/main_window_win.h"
#include "app/startup.h"
#include "app/window_ids.h"
#include "commands/startup_caps.h"
#include "desktop/win32_desktop_win.h"
#include "launchers/control_panel_menu.h"
#include "platform/os_version.h"
#include "platform/win/live_machine.h"
#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"
#include "power/command_line.h"
#include "power/power_platform_win.h"
#include "sysinfo/privilege.h"

namespace {

// In the session namespace: one instance per logged-on user session. On
// Windows 2000 without Terminal Services the prefix is ignored.
constexpr wchar_t kInstanceMutex[] = L"Local\\Runvane.SingleInstance.7f3c9a52";

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  using namespace runvane;

  // 1. A second instance ends at once, silently. A mutex that another user's
  // instance holds in this session answers "access denied": also a second
  // instance. Any other failure lets the program run.
  platform::UniqueKernelHandle instanceMutex(CreateMutexW(nullptr, FALSE, kInstanceMutex));
  const DWORD mutexError = GetLastError();
  if (mutexError == ERROR_ALREADY_EXISTS || (!instanceMutex && mutexError == ERROR_ACCESS_DENIED)) return 0;

  const auto machine = platform::CreateLiveMachine();
  desktop::Win32Desktop desktop;

  // 2. Windows 2000 or newer.
  if (!IsSupportedWindowsVersion(platform::GetOsVersionString(*machine))) {
    desktop.ShowMessage(UnsupportedVersionBox());
    return 0;
  }

  // 3. Before any window exists.
  InitCommonControls();

  // 4.
  power::Win32PowerPlatform power;
  const StartupCaps caps = ComputeStartupCaps(*machine, power);

  // 5. A command line is one power action or a message, then the end.
  const std::string arguments = CommandLineArguments(platform::FromWide(GetCommandLineW()));
  if (!arguments.empty()) {
    power::RunCommandLine(power, desktop, arguments);
    return 0;
  }

  // 6. The load step scans while the window is still hidden.
  MainWindow window(*machine, caps, power, desktop);
  if (!window.Create(instance)) return 0;

  // 7.
  window.SetPrivilegeText(sysinfo::GetPrivilegeText(*machine));

  // 8. The two Control Panel captions that follow the Windows version.
  for (int i = 0; i < launchers::kControlPanelItemCount; ++i) {
    if (launchers::ControlPanelCaptionFollowsVersion(i)) {
      window.SetMenuCaption(CommandId(MenuGroup::ControlPanel, i), launchers::ControlPanelCaption(caps, i));
    }
  }

  // 9. Both start disabled in the menu table.
  window.EnableMenuCommand(CommandId(MenuGroup::Power, kPowerSleepIndex), caps.SleepAvailable);
  window.EnableMenuCommand(CommandId(MenuGroup::Power, kPowerHibernateIndex), caps.HibernateAvailable);

  // 10.
  window.Show(showCommand);
  return window.RunMessageLoop();
}
