// Menu command ids and control ids of the main window. The end-to-end test
// driver includes this header too, so that it picks menu items and finds
// controls by the same numbers the program uses.
#pragma once

namespace runvane {

// Each menu of the window is one group; a command's id is the group's base
// plus the item's index within its menu, separators counted (the Power menu's
// "Restart" at index 11 is 1811).
enum class MenuGroup : int {
  Bar = 0,  // the menu bar itself: "HW Info" (1) and "OS Info" (2) are commands
  File = 1,
  ExportAs = 2,
  Network = 3,
  ControlPanel = 4,
  Power = 5,
  Tools = 6,
  Help = 7,
  HelpNet = 8,
  HelpVc = 9,
  HelpDx = 10,
  HelpXna = 11,
  HelpOdbc = 12,
  HelpLegacy = 13,
};
inline constexpr int kMenuGroupCount = 14;
inline constexpr int kCommandBase = 1300;
inline constexpr int kCommandsPerGroup = 100;

constexpr int CommandId(MenuGroup group, int index) {
  return kCommandBase + static_cast<int>(group) * kCommandsPerGroup + index;
}

struct DecodedCommand {
  bool valid = false;
  MenuGroup group = MenuGroup::Bar;
  int index = 0;
};

constexpr DecodedCommand DecodeCommandId(int id) {
  const int offset = id - kCommandBase;
  if (offset < 0 || offset >= kMenuGroupCount * kCommandsPerGroup) return {};
  return {true, static_cast<MenuGroup>(offset / kCommandsPerGroup), offset % kCommandsPerGroup};
}

// The commands the test driver picks.
inline constexpr int kCmdRescan = CommandId(MenuGroup::File, 0);
inline constexpr int kCmdCheckProgram = CommandId(MenuGroup::File, 1);
inline constexpr int kCmdExit = CommandId(MenuGroup::File, 5);
inline constexpr int kCmdPowerRestart = CommandId(MenuGroup::Power, 11);
inline constexpr int kCmdHwInfo = CommandId(MenuGroup::Bar, 1);
inline constexpr int kCmdOsInfo = CommandId(MenuGroup::Bar, 2);

// The list context menu's commands: the base plus the item's index in the
// menu (app/list_menu.h), below the menu bar's range.
inline constexpr int kListMenuBase = 1200;

// Control ids (GetDlgCtrlID); the header and footer labels are children of
// their panels, so look for them among all descendants of the window.
inline constexpr int kIdHeader = 100;
inline constexpr int kIdFooter = 101;
inline constexpr int kIdTitle = 110;
inline constexpr int kIdSubTitle = 111;
inline constexpr int kIdUsrType = 112;
inline constexpr int kIdStatus = 120;
inline constexpr int kIdListTitle0 = 130;  // 130..133, left to right
inline constexpr int kIdList0 = 140;       // lstNet, lstVc, lstOdbc, lstLegacy: 140..143

// The window class, for FindWindow.
inline constexpr const wchar_t* kMainWindowClass = L"RunvaneMainWindow";

}  // namespace runvane
