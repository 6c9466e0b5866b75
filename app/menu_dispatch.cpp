/*
 * Maps a menu command id to one call on a MenuCommands implementation. The id is decoded into a
 * menu group and an index, then checked against the menu table so that only real items get
 * through. A switch on the group then picks the operation. Groups whose items all share one
 * operation pass the index on, while Bar, File and Help test single indexes.
 */
#include "app/menu_dispatch.h"

#include "app/menu_model.h"
#include "app/window_ids.h"

namespace runvane {
namespace {

// Only ids of items in the table are commands: a separator or a popup
// parent never reaches an operation, whatever its index.
bool IsItem(MenuGroup group, int index) {
  for (const MenuEntry& entry : MenuEntries()) {
    if (entry.group == group && entry.index == index) return entry.row.kind == MenuRow::Kind::Item;
  }
  return false;
}

}  // namespace

bool DispatchMenuCommand(int commandId, MenuCommands& c) {
  const DecodedCommand cmd = DecodeCommandId(commandId);
  // Undecodable ids, separators and popup parents return false here, before any operation is
  // looked at.
  if (!cmd.valid || !IsItem(cmd.group, cmd.index)) return false;
  const int i = cmd.index;
  // Once past the check the result is true, even where no index test below matches.
  switch (cmd.group) {
    case MenuGroup::Bar:
      if (i == 1) c.HwInfo();
      if (i == 2) c.OsInfo();
      return true;
    case MenuGroup::File:
      if (i == 0) c.Rescan();
      if (i == 4) c.Exit();
      return true;
    case MenuGroup::ExportAs:
      c.ExportAs(i);
      return true;
    case MenuGroup::Network:
      c.Network(i);
      return true;
    case MenuGroup::ControlPanel:
      c.ControlPanel(i);
      return true;
    case MenuGroup::Power:
      c.Power(i);
      return true;
    case MenuGroup::Tools:
      c.Tools(i);
      return true;
    case MenuGroup::Help:
      if (i == 7) c.VisitOurWebsite();
      if (i == 9) c.CheckForUpdates(true);
      if (i == 11) c.About();
      return true;
    case MenuGroup::HelpNet:
    case MenuGroup::HelpVc:
    case MenuGroup::HelpDx:
    case MenuGroup::HelpXna:
    case MenuGroup::HelpOdbc:
    case MenuGroup::HelpLegacy:
      // The six help submenus share one operation and differ only by the section string derived
      // from their group.
      c.HelpLink(HelpLinkSection(cmd.group), i);
      return true;
  }
  return false;
}

}  // namespace runvane
