/*
 * Sends a main-window menu command to the feature that carries out its action. Where the feature
 * takes one, the command's key is passed on as the item index. The command context supplies the
 * desktop, power and window services those features use.
 */
#include "app/features.h"

#include "launchers/control_panel_menu.h"
#include "launchers/tools_menu.h"
#include "power/power_actions.h"

namespace runvane::features {

void RunMenuCommand(const MenuCommand& command, CommandContext& c) {
  const int key = command.key;
  switch (command.action) {
    case MenuAction::None:
    case MenuAction::Rescan:
    case MenuAction::Exit:
      return;
    case MenuAction::CheckProgram:
      return ChooseProgramsToCheck(c);
    case MenuAction::ExportAs:
      return ExportReport(c, key);
    case MenuAction::HwInfo:
      return ShowHwInfo(c);
    case MenuAction::OsInfo:
      return ShowOsInfo(c);
    case MenuAction::Network:
      return NetworkMenuCommand(c, key);
    case MenuAction::ControlPanel:
      return launchers::ControlPanelMenuCommand(c, key);
    case MenuAction::Power:
      // Power takes the context's power, desktop and window members one by one instead of the
      // whole context.
      return power::PowerMenuCommand(c.power, c.desktop, c.window, key);
    case MenuAction::Tools:
      return launchers::ToolsMenuCommand(c, key);
    case MenuAction::HelpLink:
      // Help links need the command's section as well as its key.
      return OpenHelpLink(c, command.section, key);
    case MenuAction::VisitOurWebsite:
      return VisitOurWebsite(c);
    case MenuAction::CheckForUpdates:
      // true also reports a check that finds this build up to date.
      return CheckForUpdates(c, true);
    case MenuAction::About:
      return ShowAbout(c);
  }
}

}  // namespace runvane::features
