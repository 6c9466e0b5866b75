#include "app/menu_model.h"

#include <vector>

namespace runvane {
namespace {

using K = MenuRow::Kind;
using G = MenuGroup;

MenuRow Item(int depth, const char* caption, bool enabled = true) { return {depth, K::Item, caption, G::Bar, enabled}; }
MenuRow Sep(int depth) { return {depth, K::Separator, "-", G::Bar, true}; }
MenuRow Popup(int depth, const char* caption, G opens) { return {depth, K::Popup, caption, opens, true}; }

std::vector<MenuRow> BuildRows() {
  return {
      Popup(0, "File", G::File),
      Item(1, "Rescan"),
      Sep(1),
      Popup(1, "Export As...", G::ExportAs),
      Item(2, "Plain Text Document (.txt)"),
      Item(2, "Comma Separated Values (.csv)"),
      Item(2, "JavaScript Object Notation (.json)"),
      Item(2, "eXtensible Markup Language (.xml)"),
      Item(2, "Hypertext Markup Language (.htm)"),
      Sep(1),
      Item(1, "Exit"),

      Item(0, "HW Info"),
      Item(0, "OS Info"),

      Popup(0, "Network", G::Network),
      Item(1, "Public IP Address"),
      Sep(1),
      Item(1, "Network Info"),
      Item(1, "Network Shares"),

      Popup(0, "Control Panel", G::ControlPanel),
      Item(1, "Add / Remove Programs"),      // 0
      Item(1, "Computer Management"),        // 1
      Item(1, "Device Manager"),             // 2
      Item(1, "Devices And Printers"),       // 3
      Item(1, "Display Properties"),         // 4, captioned by Main
      Item(1, "Internet Properties"),        // 5
      Item(1, "Keyboard Properties"),        // 6
      Item(1, "Legacy - Control Panel"),     // 7
      Item(1, "Mouse Properties"),           // 8
      Item(1, "Network Connections"),        // 9
      Item(1, "ODBC Data Source (32-bit)"),  // 10
      Item(1, "Power Options"),              // 11
      Item(1, "Regional Settings"),          // 12
      Item(1, "Services"),                   // 13
      Item(1, "Sounds And Audio Devices"),   // 14
      Item(1, "System Information"),         // 15
      Item(1, "System Properties"),          // 16, captioned by Main
      Item(1, "Time And Date"),              // 17
      Item(1, "User Accounts"),              // 18

      Popup(0, "Power", G::Power),
      Item(1, "Monitor On"),           // 0
      Item(1, "Monitor Standby"),      // 1
      Item(1, "Monitor Off"),          // 2
      Sep(1),                          // 3
      Item(1, "Lock"),                 // 4
      Item(1, "Sleep", false),         // 5, enabled by Main when SleepAvailable
      Item(1, "Hibernate", false),     // 6, enabled by Main when HibernateAvailable
      Sep(1),                          // 7
      Item(1, "Log Off"),              // 8
      Item(1, "Log Off (Forced)"),     // 9
      Sep(1),                          // 10
      Item(1, "Restart"),              // 11
      Item(1, "Restart (Forced)"),     // 12
      Sep(1),                          // 13
      Item(1, "Shutdown"),             // 14
      Item(1, "Shutdown (Forced)"),    // 15
      Sep(1),                          // 16
      Item(1, "Power Off"),            // 17
      Item(1, "Power Off  (Forced)"),  // 18, two blanks as captioned

      Popup(0, "Tools", G::Tools),
      Item(1, "Command Prompt"),
      Item(1, "PowerShell"),
      Item(1, "Explorer"),
      Item(1, "Disk Cleanup"),
      Item(1, "Registry Editor"),
      Item(1, "Remote Desktop"),
      Item(1, "System Configuration"),
      Item(1, "System Restore (Backup)"),
      Item(1, "Task Manager"),

      Popup(0, "Help", G::Help),
      Popup(1, "Microsoft .NET Framework", G::HelpNet),  // 0
      Item(2, "Overview (Microsoft)"),
      Item(2, "Overview (Wikipedia)"),
      Item(2, "System Requirements (Microsoft)"),
      Item(2, "Downloads (Microsoft) [Latest]"),
      Item(2, "Downloads (Microsoft) [Older]"),
      Item(2, ".NET v4.7 installation is blocked..."),
      Popup(1, "Microsoft VC++ Redistributable", G::HelpVc),  // 1
      Item(2, "Overview (Microsoft)"),
      Item(2, "Overview (Wikipedia)"),
      Item(2, "Downloads (Microsoft) [Latest]"),
      Item(2, "Downloads (Softpedia) [Kestrin 2005/13]"),
      Popup(1, "Microsoft DirectX Runtime", G::HelpDx),  // 2
      Item(2, "Overview (Wikipedia)"),
      Item(2, "Download (Microsoft)"),
      Popup(1, "Microsoft XNA Framework", G::HelpXna),  // 3
      Item(2, "Overview (Wikipedia)"),
      Item(2, "Download (Microsoft)"),
      Popup(1, "ODBC Drivers/Connectors", G::HelpOdbc),  // 4
      Item(2, "Overview (Microsoft)"),
      Item(2, "Overview (Wikipedia)"),
      Item(2, "Downloads (SQL)"),
      Item(2, "Downloads (MySQL)"),
      Item(2, "Downloads (MariaDB)"),
      Item(2, "Downloads (PostgreSQL)"),
      Item(2, "Downloads (Firebird/InterBase)"),
      Item(2, "Downloads (SQLite)"),
      Popup(1, "Legacy Software", G::HelpLegacy),  // 5
      Item(2, "Overview (Wikipedia)"),
      Item(2, "Downloads (Legacy Update)"),
      Item(2, "Downloads (PortableApps)"),
      Item(2, "Downloads (OldVersion)"),
      Item(2, "Downloads (OlderGeeks)"),
      Item(2, "Downloads (WinWorld)"),
      Sep(1),                        // 6
      Item(1, "Visit Our Website"),  // 7
      Sep(1),                        // 8
      Item(1, "Check for Updates"),  // 9
      Sep(1),                        // 10
      Item(1, "About..."),           // 11
  };
}

}  // namespace

const std::vector<MenuRow>& MenuRows() {
  static const std::vector<MenuRow> rows = BuildRows();
  return rows;
}

std::vector<MenuEntry> MenuEntries() {
  // The stack holds, per depth, the menu being filled and its next index.
  struct Open {
    MenuGroup group;
    int next;
  };
  std::vector<Open> open = {{MenuGroup::Bar, 0}};
  std::vector<MenuEntry> entries;
  for (const MenuRow& row : MenuRows()) {
    open.resize(static_cast<std::size_t>(row.depth) + 1);
    Open& menu = open.back();
    entries.push_back({row, menu.group, menu.next++});
    if (row.kind == MenuRow::Kind::Popup) open.push_back({row.opens, 0});
  }
  return entries;
}

std::string HelpLinkSection(MenuGroup group) {
  switch (group) {
    case MenuGroup::HelpNet:
      return "netrds";
    case MenuGroup::HelpVc:
      return "vcrds";
    case MenuGroup::HelpDx:
      return "dx";
    case MenuGroup::HelpXna:
      return "xna";
    case MenuGroup::HelpOdbc:
      return "odbc";
    case MenuGroup::HelpLegacy:
      return "legacy";
    default:
      return {};
  }
}

}  // namespace runvane
