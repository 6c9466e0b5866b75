/*
 * Builds the main window's menu tree once as a flat list of rows and derives each row's place from
 * it. BuildRows lays out the fixed rows, then splices the Control Panel and Tools items in after
 * their popups, and MenuRows caches the result. MenuEntries walks those rows with a depth stack to
 * give each one its menu group and index. MenuCommandFor and HelpLinkSection turn a command id
 * back into an action, a key and a help section by searching those entries.
 */
#include "app/menu_model.h"

#include <vector>

#include "launchers/control_panel_menu.h"
#include "launchers/tools_menu.h"

namespace runvane {
namespace {

using K = MenuRow::Kind;
using G = MenuGroup;

using A = MenuAction;

// Fields go in aggregate order: depth, kind, caption, action, opens, enabled. An item opens no
// menu, so opens stays Bar.
MenuRow Item(int depth, const char* caption, A action, bool enabled = true) {
  return {depth, K::Item, caption, action, G::Bar, enabled};
}
// A separator still takes an index in its parent menu, which is why Power's item keys skip 3, 7,
// 10, 13 and 16.
MenuRow Sep(int depth) { return {depth, K::Separator, "-", A::None, G::Bar, true}; }
MenuRow Popup(int depth, const char* caption, G opens) { return {depth, K::Popup, caption, A::None, opens, true}; }

// Puts the items right after the popup that opens `group`.
void InsertItems(std::vector<MenuRow>& rows, G group, int count, const char* (*captionOf)(int), A action) {
  auto at = rows.begin();
  while (at != rows.end() && !(at->kind == K::Popup && at->opens == group)) ++at;
  // A group with no popup in the table gets no items and no error.
  if (at == rows.end()) return;
  // Inserted items sit one level below the popup, so MenuEntries files them under the popup's
  // group.
  const int depth = at->depth + 1;
  ++at;
  // insert returns an iterator to the new row, and stepping past it keeps the items in order even
  // if insert reallocates. With count 3 the rows become popup, item 0, item 1, item 2, then
  // whatever followed the popup.
  for (int i = 0; i < count; ++i) at = rows.insert(at, Item(depth, captionOf(i), action)) + 1;
}

std::vector<MenuRow> BuildRows() {
  std::vector<MenuRow> rows = {
      Popup(0, "File", G::File),
      Item(1, "Rescan", A::Rescan),
      Item(1, "Check a Program...", A::CheckProgram),
      Sep(1),
      Popup(1, "Export As...", G::ExportAs),
      Item(2, "Plain Text Document (.txt)", A::ExportAs),
      Item(2, "Comma Separated Values (.csv)", A::ExportAs),
      Item(2, "JavaScript Object Notation (.json)", A::ExportAs),
      Item(2, "eXtensible Markup Language (.xml)", A::ExportAs),
      Item(2, "Hypertext Markup Language (.htm)", A::ExportAs),
      Sep(1),
      Item(1, "Exit", A::Exit),

      Item(0, "HW Info", A::HwInfo),
      Item(0, "OS Info", A::OsInfo),

      Popup(0, "Network", G::Network),
      Item(1, "Public IP Address", A::Network),
      Sep(1),
      Item(1, "Network Info", A::Network),
      Item(1, "Network Shares", A::Network),

      Popup(0, "Control Panel", G::ControlPanel),  // items from the Control Panel table

      Popup(0, "Power", G::Power),
      Item(1, "Monitor On", A::Power),           // 0
      Item(1, "Monitor Standby", A::Power),      // 1
      Item(1, "Monitor Off", A::Power),          // 2
      Sep(1),                                    // 3
      Item(1, "Lock", A::Power),                 // 4
      Item(1, "Sleep", A::Power, false),         // 5, enabled by Main when SleepAvailable
      Item(1, "Hibernate", A::Power, false),     // 6, enabled by Main when HibernateAvailable
      Sep(1),                                    // 7
      Item(1, "Log Off", A::Power),              // 8
      Item(1, "Log Off (Forced)", A::Power),     // 9
      Sep(1),                                    // 10
      Item(1, "Restart", A::Power),              // 11
      Item(1, "Restart (Forced)", A::Power),     // 12
      Sep(1),                                    // 13
      Item(1, "Shutdown", A::Power),             // 14
      Item(1, "Shutdown (Forced)", A::Power),    // 15
      Sep(1),                                    // 16
      Item(1, "Power Off", A::Power),            // 17
      Item(1, "Power Off  (Forced)", A::Power),  // 18, two blanks as captioned

      Popup(0, "Tools", G::Tools),  // items from the Tools table

      Popup(0, "Help", G::Help),
      Popup(1, "Microsoft .NET Framework", G::HelpNet),  // 0
      Item(2, "Overview (Microsoft)", A::HelpLink),
      Item(2, "Overview (Wikipedia)", A::HelpLink),
      Item(2, "System Requirements (Microsoft)", A::HelpLink),
      Item(2, "Downloads (Microsoft) [Latest]", A::HelpLink),
      Item(2, "Downloads (Microsoft) [Older]", A::HelpLink),
      Item(2, ".NET v4.7 installation is blocked...", A::HelpLink),
      Popup(1, "Microsoft VC++ Redistributable", G::HelpVc),  // 1
      Item(2, "Overview (Microsoft)", A::HelpLink),
      Item(2, "Overview (Wikipedia)", A::HelpLink),
      Item(2, "Downloads (Microsoft) [Latest]", A::HelpLink),
      Item(2, "Downloads (Softpedia) [Kestrin 2005/13]", A::HelpLink),
      Popup(1, "Microsoft DirectX Runtime", G::HelpDx),  // 2
      Item(2, "Overview (Wikipedia)", A::HelpLink),
      Item(2, "Download (Microsoft)", A::HelpLink),
      Popup(1, "Microsoft XNA Framework", G::HelpXna),  // 3
      Item(2, "Overview (Wikipedia)", A::HelpLink),
      Item(2, "Download (Microsoft)", A::HelpLink),
      Popup(1, "ODBC Drivers/Connectors", G::HelpOdbc),  // 4
      Item(2, "Overview (Microsoft)", A::HelpLink),
      Item(2, "Overview (Wikipedia)", A::HelpLink),
      Item(2, "Downloads (SQL)", A::HelpLink),
      Item(2, "Downloads (MySQL)", A::HelpLink),
      Item(2, "Downloads (MariaDB)", A::HelpLink),
      Item(2, "Downloads (PostgreSQL)", A::HelpLink),
      Item(2, "Downloads (Firebird/InterBase)", A::HelpLink),
      Item(2, "Downloads (SQLite)", A::HelpLink),
      Popup(1, "Legacy Software", G::HelpLegacy),  // 5
      Item(2, "Overview (Wikipedia)", A::HelpLink),
      Item(2, "Downloads (Legacy Update)", A::HelpLink),
      Item(2, "Downloads (PortableApps)", A::HelpLink),
      Item(2, "Downloads (OldVersion)", A::HelpLink),
      Item(2, "Downloads (OlderGeeks)", A::HelpLink),
      Item(2, "Downloads (WinWorld)", A::HelpLink),
      Sep(1),                                            // 6
      Item(1, "Visit Our Website", A::VisitOurWebsite),  // 7
      Sep(1),                                            // 8
      Item(1, "Check for Updates", A::CheckForUpdates),  // 9
      Sep(1),                                            // 10
      Item(1, "About...", A::About),                     // 11
  };
  // The launcher menus' captions are their tables'; Main recaptions Control
  // Panel items 4 and 16.
  InsertItems(rows, G::ControlPanel, launchers::kControlPanelItemCount, launchers::ControlPanelLayoutCaption,
              A::ControlPanel);
  // Each call finds its own popup, so the two insertions do not depend on each other's order.
  InsertItems(rows, G::Tools, launchers::kToolCount, launchers::ToolCaption, A::Tools);
  return rows;
}

}  // namespace

const std::vector<MenuRow>& MenuRows() {
  // Built on the first call only; a function-local static is initialised once, even when first
  // callers race.
  static const std::vector<MenuRow> rows = BuildRows();
  return rows;
}

// Recomputed on every call, so each lookup by id walks and rebuilds the whole table.
std::vector<MenuEntry> MenuEntries() {
  // The stack holds, per depth, the menu being filled and its next index.
  struct Open {
    MenuGroup group;
    int next;
  };
  // The bar is the outermost menu, so depth-0 rows get group Bar.
  std::vector<Open> open = {{MenuGroup::Bar, 0}};
  std::vector<MenuEntry> entries;
  for (const MenuRow& row : MenuRows()) {
    // Resizing to depth+1 drops every menu opened deeper than this row. For example, after Export
    // As's items at depth 2, Sep(1) cuts the stack to Bar and File and takes File index 4, and
    // Exit then takes 5.
    open.resize(static_cast<std::size_t>(row.depth) + 1);
    Open& menu = open.back();
    // next++ counts separators and popups too, so each index matches the row's position in its own
    // submenu.
    entries.push_back({row, menu.group, menu.next++});
    // The popup was already counted in its parent; the menu it opens starts its own indexes at 0.
    if (row.kind == MenuRow::Kind::Popup) open.push_back({row.opens, 0});
  }
  return entries;
}

MenuCommand MenuCommandFor(int commandId) {
  const DecodedCommand id = DecodeCommandId(commandId);
  // An id that does not decode gives the default command, whose action is None.
  if (!id.valid) return {};
  for (const MenuEntry& entry : MenuEntries()) {
    if (entry.group == id.group && entry.index == id.index) {
      // A matching separator or popup ends the search with None instead of looking further.
      if (entry.row.kind != MenuRow::Kind::Item) return {};
      // The key is the item's index in its own menu. The section is empty unless the menu is one
      // of the six help submenus.
      return {entry.row.action, entry.index, HelpLinkSection(entry.group)};
    }
  }
  return {};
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
      // Every other group, including Bar and Help itself, yields an empty string.
      return {};
  }
}

}  // namespace runvane
