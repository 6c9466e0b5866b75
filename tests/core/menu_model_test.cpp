// The menu tree: captions, separators and indices of every menu, the ids the
// window and the test driver share, and which operation each id reaches.
#include "app/menu_model.h"

#include <gtest/gtest.h>

#include <set>

#include "app/startup.h"
#include "power/power_actions.h"

namespace runvane {
namespace {

// Walks MenuEntries in their order and keeps the captions of one group. On the way it checks that
// each entry's index equals its position among that group's entries, so a group's indices must run
// 0, 1, 2 with no gap or repeat, separators included. The caption is streamed so that a failure
// names the entry.
std::vector<std::string> CaptionsOf(MenuGroup group) {
  std::vector<std::string> out;
  for (const MenuEntry& e : MenuEntries()) {
    if (e.group == group) {
      EXPECT_EQ(e.index, static_cast<int>(out.size())) << e.row.caption;
      out.push_back(e.row.caption);
    }
  }
  return out;
}

using Captions = std::vector<std::string>;

TEST(MenuModel, MenuBarEntriesInOrder) {
  EXPECT_EQ(CaptionsOf(MenuGroup::Bar),
            (Captions{"File", "HW Info", "OS Info", "Network", "Control Panel", "Power", "Tools", "Help"}));
}

TEST(MenuModel, FileMenuWithExportSubmenu) {
  // A separator has the caption "-" and still takes an index, so in File, Export As sits at 3 and
  // Exit at 5, the indices the dispatch cases below use.
  EXPECT_EQ(CaptionsOf(MenuGroup::File), (Captions{"Rescan", "Check a Program...", "-", "Export As...", "-", "Exit"}));
  EXPECT_EQ(
      CaptionsOf(MenuGroup::ExportAs),
      (Captions{"Plain Text Document (.txt)", "Comma Separated Values (.csv)", "JavaScript Object Notation (.json)",
                "eXtensible Markup Language (.xml)", "Hypertext Markup Language (.htm)"}));
}

// Index i of the Power menu and PowerMenuActionAt(i) must agree both ways: a "-" row has an action
// of kind None, and every other row has some other kind.
TEST(MenuModel, PowerMenuSeparatorsStandWhereTheActionTableHasNone) {
  const Captions power = CaptionsOf(MenuGroup::Power);
  // Stops here if the count differs, so the loop below never indexes past the end of the captions.
  ASSERT_EQ(power.size(), 19u);
  EXPECT_EQ(power[5], "Sleep");
  EXPECT_EQ(power[6], "Hibernate");
  EXPECT_EQ(power[18], "Power Off  (Forced)");
  for (int i = 0; i < 19; ++i) {
    const bool separator = power[static_cast<std::size_t>(i)] == "-";
    EXPECT_EQ(separator, power::PowerMenuActionAt(i).kind == power::PowerMenuAction::Kind::None) << i;
  }
}

// Gathers caption@index for every entry whose row starts disabled, across all groups. The set must
// hold exactly the two power rows named by kPowerSleepIndex and kPowerHibernateIndex.
TEST(MenuModel, OnlySleepAndHibernateStartDisabled) {
  std::set<std::string> disabled;
  for (const MenuEntry& e : MenuEntries()) {
    if (!e.row.enabled) disabled.insert(std::string(e.row.caption) + "@" + std::to_string(e.index));
  }
  EXPECT_EQ(disabled, (std::set<std::string>{"Sleep@" + std::to_string(kPowerSleepIndex),
                                             "Hibernate@" + std::to_string(kPowerHibernateIndex)}));
}

TEST(MenuModel, LauncherMenusInTheLayoutsOrder) {
  // Items 4 and 16 as the layout has them; Main recaptions them.
  EXPECT_EQ(CaptionsOf(MenuGroup::ControlPanel),
            (Captions{"Add / Remove Programs", "Computer Management", "Device Manager", "Devices And Printers",
                      "Display Properties", "Internet Properties", "Keyboard Properties", "Legacy - Control Panel",
                      "Mouse Properties", "Network Connections", "ODBC Data Source (32-bit)", "Power Options",
                      "Regional Settings", "Services", "Sounds And Audio Devices", "System Information",
                      "System Properties", "Time And Date", "User Accounts"}));
  // Nine Tools rows take indices 0 to 8. Control Panel above has 19 rows, so its index 18 reaches
  // a command and 19 does not.
  EXPECT_EQ(CaptionsOf(MenuGroup::Tools),
            (Captions{"Command Prompt", "PowerShell", "Explorer", "Disk Cleanup", "Registry Editor", "Remote Desktop",
                      "System Configuration", "System Restore (Backup)", "Task Manager"}));
}

TEST(MenuModel, HelpMenuAndLinkSubmenus) {
  // Rows 0 to 5 lead to the link submenus checked below, and separators sit at 6, 8 and 10 between
  // the three direct commands.
  EXPECT_EQ(CaptionsOf(MenuGroup::Help),
            (Captions{"Microsoft .NET Framework", "Microsoft VC++ Redistributable", "Microsoft DirectX Runtime",
                      "Microsoft XNA Framework", "ODBC Drivers/Connectors", "Legacy Software", "-", "Visit Our Website",
                      "-", "Check for Updates", "-", "About..."}));
  // Only each submenu's size or last caption is pinned here, not its full list.
  EXPECT_EQ(CaptionsOf(MenuGroup::HelpNet).size(), 6u);
  EXPECT_EQ(CaptionsOf(MenuGroup::HelpVc).size(), 4u);
  EXPECT_EQ(CaptionsOf(MenuGroup::HelpDx).size(), 2u);
  EXPECT_EQ(CaptionsOf(MenuGroup::HelpXna).size(), 2u);
  EXPECT_EQ(CaptionsOf(MenuGroup::HelpOdbc).back(), "Downloads (SQLite)");
  EXPECT_EQ(CaptionsOf(MenuGroup::HelpLegacy).back(), "Downloads (WinWorld)");
  EXPECT_EQ(CaptionsOf(MenuGroup::Network), (Captions{"Public IP Address", "-", "Network Info", "Network Shares"}));
}

// Every entry's CommandId must be new to the set and decode back to a valid group and index. The
// two probes below are the first value under kCommandBase and the first value past kMenuGroupCount
// blocks of kCommandsPerGroup ids, and neither decodes.
TEST(MenuModel, CommandIdsAreUniqueAndDecodeBack) {
  std::set<int> ids;
  for (const MenuEntry& e : MenuEntries()) {
    EXPECT_TRUE(ids.insert(e.CommandId()).second) << e.row.caption;
    const DecodedCommand d = DecodeCommandId(e.CommandId());
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.group, e.group);
    EXPECT_EQ(d.index, e.index);
  }
  EXPECT_FALSE(DecodeCommandId(kCommandBase - 1).valid);
  EXPECT_FALSE(DecodeCommandId(kCommandBase + kMenuGroupCount * kCommandsPerGroup).valid);
}

// The command an id asks for, as one line: "ExportAs 0", "HelpLink odbc 7".
std::string Describe(const MenuCommand& c) {
  // Only the actions that carry a key print it, and HelpLink also prints its section, so each line
  // tells which item of which menu was reached. None gives "", which the cases read as nothing
  // called.
  switch (c.action) {
    case MenuAction::None:
      return "";
    case MenuAction::Rescan:
      return "Rescan";
    case MenuAction::CheckProgram:
      return "CheckProgram";
    case MenuAction::Exit:
      return "Exit";
    case MenuAction::ExportAs:
      return "ExportAs " + std::to_string(c.key);
    case MenuAction::HwInfo:
      return "HwInfo";
    case MenuAction::OsInfo:
      return "OsInfo";
    case MenuAction::Network:
      return "Network " + std::to_string(c.key);
    case MenuAction::ControlPanel:
      return "ControlPanel " + std::to_string(c.key);
    case MenuAction::Power:
      return "Power " + std::to_string(c.key);
    case MenuAction::Tools:
      return "Tools " + std::to_string(c.key);
    case MenuAction::HelpLink:
      return "HelpLink " + c.section + " " + std::to_string(c.key);
    case MenuAction::VisitOurWebsite:
      return "VisitOurWebsite";
    case MenuAction::CheckForUpdates:
      return "CheckForUpdates";
    case MenuAction::About:
      return "About";
  }
  // Reached only for a value outside the named actions, so such a value shows as "?" instead of
  // matching any expected line.
  return "?";
}

struct DispatchCase {
  MenuGroup group;
  int index;
  const char* want;  // "" when nothing is called
};

// Each case builds the id with CommandId, maps it with MenuCommandFor and compares Describe's
// line. Separators, one-past-the-end indices and Help row 0 give nothing. Bar rows 0 and 5 also
// give nothing, since File and Power have menus of their own, while Bar rows 1 and 2 act at once.
// ExportAs, Network, ControlPanel, Power and Tools carry the clicked index as their key, and each
// Help submenu names its own section.
TEST(MenuCommandFor, NamesTheActionWithTheClickedIndex) {
  using G = MenuGroup;
  const DispatchCase cases[] = {
      {G::File, 0, "Rescan"},
      {G::File, 1, "CheckProgram"},
      {G::File, 2, ""},
      {G::File, 3, ""},
      {G::File, 5, "Exit"},
      {G::ExportAs, 0, "ExportAs 0"},
      {G::ExportAs, 4, "ExportAs 4"},
      {G::ExportAs, 5, ""},
      {G::Bar, 0, ""},
      {G::Bar, 1, "HwInfo"},
      {G::Bar, 2, "OsInfo"},
      {G::Bar, 5, ""},
      {G::Network, 0, "Network 0"},
      {G::Network, 1, ""},
      {G::Network, 3, "Network 3"},
      {G::ControlPanel, 4, "ControlPanel 4"},
      {G::ControlPanel, 18, "ControlPanel 18"},
      {G::ControlPanel, 19, ""},
      {G::Power, 11, "Power 11"},
      {G::Power, 3, ""},
      {G::Power, 18, "Power 18"},
      {G::Tools, 8, "Tools 8"},
      {G::Help, 0, ""},
      {G::Help, 7, "VisitOurWebsite"},
      {G::Help, 9, "CheckForUpdates"},
      {G::Help, 11, "About"},
      {G::Help, 10, ""},
      {G::HelpOdbc, 7, "HelpLink odbc 7"},
      {G::HelpNet, 5, "HelpLink netrds 5"},
      {G::HelpVc, 3, "HelpLink vcrds 3"},
      {G::HelpDx, 1, "HelpLink dx 1"},
      {G::HelpXna, 0, "HelpLink xna 0"},
      {G::HelpLegacy, 5, "HelpLink legacy 5"},
      {G::HelpLegacy, 6, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(MenuCommandFor(CommandId(c.group, c.index))), c.want)
        << static_cast<int>(c.group) << "/" << c.index;
  }
  // Id 0, below the whole range, and the first id past the range both reach no command.
  EXPECT_EQ(Describe(MenuCommandFor(0)), "");
  EXPECT_EQ(Describe(MenuCommandFor(kCommandBase + kMenuGroupCount * kCommandsPerGroup)), "");
}

TEST(MenuCommandFor, SharedIdsNameTheirItems) {
  // The shared ids must name the same commands as the rows they stand for: File's Rescan, the
  // Power row at index 11 and File's Exit.
  EXPECT_EQ(Describe(MenuCommandFor(kCmdRescan)), "Rescan");
  EXPECT_EQ(Describe(MenuCommandFor(kCmdPowerRestart)), "Power 11");
  EXPECT_EQ(Describe(MenuCommandFor(kCmdExit)), "Exit");
}

}  // namespace
}  // namespace runvane
