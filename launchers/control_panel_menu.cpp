#include "launchers/control_panel_menu.h"

#include <array>

#include "platform/paths.h"

namespace runvane::launchers {
namespace {

// A program of the menu and the folder it lives in.
enum class Folder { System, Windows };
struct Program {
  const char* file;
  Folder folder;
};
constexpr Program kControl{"control.exe", Folder::System};
constexpr Program kMmc{"mmc.exe", Folder::System};
constexpr Program kMsinfo32{"msinfo32.exe", Folder::System};
constexpr Program kWinmsd{"winmsd.exe", Folder::System};
constexpr Program kExplorer{"explorer.exe", Folder::Windows};

// A command line: the program and its argument. A null program marks a
// column without a variant.
struct Command {
  const Program* program = nullptr;
  const char* argument = nullptr;  // null: the program alone
  // The argument names a file of the system folder: its full path, quoted.
  bool argumentInSystemFolder = false;
};

constexpr Command Control(const char* argument = nullptr) { return {&kControl, argument, false}; }
constexpr Command Mmc(const char* snapIn) { return {&kMmc, snapIn, false}; }
// Windows 2000's console wants the snap-in's full path.
constexpr Command MmcWithPath(const char* snapIn) { return {&kMmc, snapIn, true}; }
constexpr Command Run(const Program& program, const char* argument = nullptr) { return {&program, argument, false}; }
constexpr Command kSame{};

struct ControlPanelItem {
  int index;
  const char* caption;
  // The start-up flag that adds "*" to the caption; null: the caption stays.
  bool StartupCaps::*starredWhen;
  Command anyVersion;
  Command onWindows2000;
  Command beforeVista;
};

constexpr std::array<ControlPanelItem, kControlPanelItemCount> kItems = {{
    // index, caption, "*" when, any version, Windows 2000, before Vista
    {0, "Add / Remove Programs", nullptr, Control("appwiz.cpl"), kSame, kSame},
    {1, "Computer Management", nullptr, Mmc("compmgmt.msc"), MmcWithPath("compmgmt.msc"), kSame},
    {2, "Device Manager", nullptr, Mmc("devmgmt.msc"), MmcWithPath("devmgmt.msc"), kSame},
    {3, "Devices And Printers", nullptr, Control("printers"), kSame, kSame},
    {4, "Display Properties", &StartupCaps::Win10OrLater, Control("desk.cpl"), kSame, kSame},
    {5, "Internet Properties", nullptr, Control("inetcpl.cpl"), kSame, kSame},
    {6, "Keyboard Properties", nullptr, Control("main.cpl keyboard"), kSame, kSame},
    {7, "Legacy - Control Panel", nullptr, Control(), kSame, kSame},
    {8, "Mouse Properties", nullptr, Control("main.cpl"), kSame, kSame},
    {9, "Network Connections", nullptr, Control("ncpa.cpl"), kSame, kSame},
    {10, "ODBC Data Source (32-bit)", nullptr, Control("odbccp32.cpl"), kSame, kSame},
    {11, "Power Options", nullptr, Control("powercfg.cpl"), kSame, kSame},
    {12, "Regional Settings", nullptr, Control("intl.cpl"), kSame, kSame},
    {13, "Services", nullptr, Mmc("services.msc"), MmcWithPath("services.msc"), kSame},
    {14, "Sounds And Audio Devices", nullptr, Control("mmsys.cpl"), kSame, kSame},
    {15, "System Information", nullptr, Run(kMsinfo32), Run(kWinmsd), kSame},
    {16, "System Properties", &StartupCaps::Win11OrLater,
     Run(kExplorer, "shell:::{bb06c0e4-d293-4f75-8a90-cb05b6477eee}"), kSame, Control("sysdm.cpl")},
    {17, "Time And Date", nullptr, Control("timedate.cpl"), kSame, kSame},
    {18, "User Accounts", nullptr, Control("nusrmgr.cpl"), Control("userpasswords"), kSame},
}};

constexpr bool IndicesInOrder() {
  for (std::size_t i = 0; i < kItems.size(); ++i) {
    if (kItems[i].index != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(IndicesInOrder(), "a row's index is its place in the menu");

const ControlPanelItem* FindItem(int index) {
  if (index < 0 || index >= kControlPanelItemCount) return nullptr;
  return &kItems[static_cast<std::size_t>(index)];
}

// The column for this run, from the start-up flags: Windows 2000 first, then
// before Vista, else any version.
const Command& CommandFor(const StartupCaps& caps, const ControlPanelItem& item) {
  if (caps.Win2000 && item.onWindows2000.program) return item.onWindows2000;
  if (!caps.VistaOrLater && item.beforeVista.program) return item.beforeVista;
  return item.anyVersion;
}

// Windows paths hold no quote character and these end in a file name, so
// the quotes alone make the path one argument however many blanks it has.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

const char* ControlPanelLayoutCaption(int index) {
  const ControlPanelItem* item = FindItem(index);
  return item ? item->caption : nullptr;
}

bool ControlPanelCaptionFollowsVersion(int index) {
  const ControlPanelItem* item = FindItem(index);
  return item && item->starredWhen;
}

std::string ControlPanelCaption(const StartupCaps& caps, int index) {
  const ControlPanelItem* item = FindItem(index);
  if (!item) return {};
  std::string caption = item->caption;
  if (item->starredWhen && caps.*(item->starredWhen)) caption += "*";
  return caption;
}

std::string ControlPanelCommandLine(const platform::Machine& m, const StartupCaps& caps, int index) {
  const ControlPanelItem* item = FindItem(index);
  if (!item) return {};
  const Command& command = CommandFor(caps, *item);
  const std::string folder =
      command.program->folder == Folder::System ? platform::GetSystemDir(m) : platform::GetWindowsDir(m);
  std::string line = Quoted(folder + command.program->file);
  if (command.argument) {
    line += ' ';
    line += command.argumentInSystemFolder ? Quoted(platform::GetSystemDir(m) + command.argument) : command.argument;
  }
  return line;
}

std::string StartErrorText(const desktop::StartResult& result) {
  // Windows has a description for every error a start can meet; the number
  // stands in should it have none.
  return "Error: " + (result.errorText.empty() ? std::to_string(result.code) : result.errorText);
}

bool LaunchControlPanelItem(const platform::Machine& m, const StartupCaps& caps, desktop::Desktop& d, int index) {
  if (!FindItem(index)) return false;
  desktop::ProcessRequest request;
  request.commandLine = ControlPanelCommandLine(m, caps, index);
  request.show = desktop::kShowNormal;
  const desktop::StartResult started = d.StartProcess(request);
  if (started.ok) return true;
  d.ShowMessage(
      {"Runvane", StartErrorText(started), desktop::MessageIcon::Exclamation, desktop::MessageButtons::Ok, false});
  return false;
}

void ControlPanelMenuCommand(CommandContext& c, int index) {
  LaunchControlPanelItem(c.machine, c.caps, c.desktop, index);
}

}  // namespace runvane::launchers
