#include "launchers/tools_menu.h"

#include <array>

#include "platform/os_version.h"
#include "platform/paths.h"

namespace runvane::launchers {
namespace {

// Where a program name is looked for: the shell's own search, or a file
// under the Windows folder ("C:\WINDOWS\pchealth\...") or the system folder.
enum class Under { Search, WindowsFolder, SystemFolder };

// One column of the table: how an item starts on some Windows versions.
struct Launch {
  enum class Kind { SameAsAnyVersion, Start, Notice } kind = Kind::SameAsAnyVersion;
  Under under = Under::Search;
  const char* program = nullptr;
  // Under WOW64 the file is named through the Windows folder's SysNative.
  bool nativeUnderWow64 = false;
};

constexpr Launch Bare(const char* program) { return {Launch::Kind::Start, Under::Search, program, false}; }
constexpr Launch NativeOnWow64(const char* program) { return {Launch::Kind::Start, Under::Search, program, true}; }
constexpr Launch InWindowsFolder(const char* path) { return {Launch::Kind::Start, Under::WindowsFolder, path, false}; }
constexpr Launch InSystemFolder(const char* path) { return {Launch::Kind::Start, Under::SystemFolder, path, false}; }
constexpr Launch kSame{};
constexpr Launch kMsconfigNoticeInstead{Launch::Kind::Notice};

// The folder a tool starts in: none, or the root of the Windows drive ("C:\").
enum class StartIn { None, WindowsDrive };

struct ToolItem {
  int index;
  const char* caption;
  StartIn startIn;
  Launch anyVersion;
  Launch onWindowsXp;
  Launch onWindows2000;
  // Started instead of the program when the Windows folder's SysNative holds
  // it, by that path (PowerShell 7 beside Windows PowerShell): a 32-bit
  // process on 64-bit Windows does not find it by name, as its System32 is
  // SysWOW64.
  const char* preferredWhenNative = nullptr;
};

constexpr std::array<ToolItem, kToolCount> kTools = {{
    // index, caption, starts in, any version, Windows XP, Windows 2000
    {0, "Command Prompt", StartIn::WindowsDrive, Bare("cmd.exe"), kSame, kSame},
    {1, "PowerShell", StartIn::WindowsDrive, Bare("powershell.exe"), kSame, kSame, "pwsh.exe"},
    {2, "Explorer", StartIn::None, Bare("explorer.exe"), kSame, kSame},
    {3, "Disk Cleanup", StartIn::None, Bare("cleanmgr.exe"), kSame, kSame},
    {4, "Registry Editor", StartIn::None, Bare("regedit.exe"), kSame, kSame},
    {5, "Remote Desktop", StartIn::None, Bare("mstsc.exe"), kSame, kSame},
    {6, "System Configuration", StartIn::None, NativeOnWow64("msconfig.exe"),
     InWindowsFolder("pchealth\\helpctr\\binaries\\msconfig.exe"), kMsconfigNoticeInstead},
    {7, "System Restore (Backup)", StartIn::None, NativeOnWow64("rstrui.exe"), InSystemFolder("restore\\rstrui.exe"),
     Bare("ntbackup.exe")},
    {8, "Task Manager", StartIn::None, Bare("taskmgr.exe"), kSame, kSame},
}};

constexpr bool IndicesInOrder() {
  for (std::size_t i = 0; i < kTools.size(); ++i) {
    if (kTools[i].index != static_cast<int>(i)) return false;
  }
  return true;
}
static_assert(IndicesInOrder(), "a row's index is its place in the menu");

const ToolItem* FindTool(int index) {
  if (index < 0 || index >= kToolCount) return nullptr;
  return &kTools[static_cast<std::size_t>(index)];
}

// The column for the running Windows: 2000 first, then XP, else any version.
const Launch& LaunchFor(const platform::Machine& m, const ToolItem& item) {
  if (platform::IsWin2000(m) && item.onWindows2000.kind != Launch::Kind::SameAsAnyVersion) return item.onWindows2000;
  if (platform::IsWinXp(m) && item.onWindowsXp.kind != Launch::Kind::SameAsAnyVersion) return item.onWindowsXp;
  return item.anyVersion;
}

}  // namespace

const char* ToolCaption(int index) {
  const ToolItem* item = FindTool(index);
  return item ? item->caption : nullptr;
}

ToolChoice ChooseTool(const platform::Machine& m, int index) {
  const ToolItem* item = FindTool(index);
  if (!item) return {};
  const Launch& launch = LaunchFor(m, *item);
  if (launch.kind == Launch::Kind::Notice) return {ToolChoice::Kind::Notice, {}};

  ToolRequest request;
  switch (launch.under) {
    case Under::Search:
      request.program = launch.program;
      break;
    case Under::WindowsFolder:
      request.program = platform::GetWindowsDir(m) + launch.program;
      break;
    case Under::SystemFolder:
      request.program = platform::GetSystemDir(m) + launch.program;
      break;
  }
  request.useNativeSystemFolder = launch.nativeUnderWow64 && m.IsWow64();
  if (item->preferredWhenNative &&
      platform::FileExists(m, platform::GetWindowsDir(m) + "SysNative\\" + item->preferredWhenNative)) {
    request.program = item->preferredWhenNative;
    request.useNativeSystemFolder = true;
  }
  if (item->startIn == StartIn::WindowsDrive) request.workingFolder = platform::GetWindowsDir(m).substr(0, 3);
  return {ToolChoice::Kind::Start, request};
}

void LaunchTool(const platform::Machine& m, desktop::Desktop& d, const ToolRequest& request) {
  desktop::ShellRequest shell;
  shell.verb = "open";
  // GetNativeSystemDir is "C:\Windows\SysNative\" under WOW64, the only case
  // the table asks for it.
  shell.file = request.useNativeSystemFolder ? platform::GetNativeSystemDir(m) + request.program : request.program;
  // A folder of blanks is no folder: the tool keeps the program's current one.
  if (request.workingFolder.find_first_not_of(' ') != std::string::npos) shell.directory = request.workingFolder;
  shell.show = desktop::kShowNormal;
  d.ShellOpen(shell);
}

void ToolsMenuCommand(CommandContext& c, int index) {
  const ToolChoice choice = ChooseTool(c.machine, index);
  switch (choice.kind) {
    case ToolChoice::Kind::Nothing:
      return;
    case ToolChoice::Kind::Notice:
      c.desktop.ShowMessage(
          {"Runvane", kMsconfigNotice, desktop::MessageIcon::Exclamation, desktop::MessageButtons::Ok, false});
      return;
    case ToolChoice::Kind::Start:
      LaunchTool(c.machine, c.desktop, choice.request);
      return;
  }
}

}  // namespace runvane::launchers
