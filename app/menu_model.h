// The main window's menu tree as data: every caption, separator and
// submenu in order (the Control Panel and Tools items from their tables in
// launchers/). The window builds its menu from this table; the command ids
// follow from each item's menu and index (app/window_ids.h).
#pragma once

#include <string>
#include <vector>

#include "app/window_ids.h"

namespace runvane {

// What an item does. The item's key is its index in its own menu: the
// format for Export As, the action for Power, the link for a help submenu.
enum class MenuAction {
  None,  // separators and submenu parents
  Rescan,
  CheckProgram,
  Exit,
  ExportAs,
  HwInfo,
  OsInfo,
  Network,
  ControlPanel,
  Power,
  Tools,
  HelpLink,
  VisitOurWebsite,
  CheckForUpdates,
  About,
};

struct MenuRow {
  enum class Kind { Item, Separator, Popup };
  int depth;  // 0 on the menu bar
  Kind kind;
  const char* caption;  // "-" for separators
  MenuAction action = MenuAction::None;
  MenuGroup opens = MenuGroup::Bar;  // for popups: the menu they open
  bool enabled = true;
};

// The rows in order; a popup's items follow it one level deeper.
const std::vector<MenuRow>& MenuRows();

// A row with its place: the menu it stands in and its index there.
struct MenuEntry {
  MenuRow row;
  MenuGroup group;
  int index;
  int CommandId() const { return runvane::CommandId(group, index); }
};

// The rows with their places, in table order.
std::vector<MenuEntry> MenuEntries();

// The help link submenu's section name: "odbc" for HelpOdbc; empty for other menus.
std::string HelpLinkSection(MenuGroup group);

// What a menu command id asks for: the row's action with the item's key
// (and, for a help link, its section). Separators, submenu parents and
// unknown ids give MenuAction::None.
struct MenuCommand {
  MenuAction action = MenuAction::None;
  int key = 0;
  std::string section;
};
MenuCommand MenuCommandFor(int commandId);

}  // namespace runvane
