// The Tools and Control Panel menus against a recording desktop: the exact
// shell call or process start of every item on every kind of Windows the
// menus tell apart, the two captions that follow the version, the Windows
// 2000 notice and the box for a command that cannot start.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/startup_caps.h"
#include "fake_desktop.h"
#include "fake_power_platform.h"
#include "launchers/control_panel_menu.h"
#include "launchers/tools_menu.h"
#include "platform/snapshot/snapshot_machine.h"
#include "scan/scan.h"

namespace runvane::launchers {
namespace {

using Calls = std::vector<std::string>;

// What the menus look at: Windows 2000, XP, the rest before Vista (XP x64
// and Server 2003 are 5.2), Vista or later; and 64-bit Windows.
enum class Era { Win2000, WinXp, OtherBeforeVista, VistaOrLater };

// One Windows the menus are tried on: its version, era, WOW64 state, folders and the two Control
// Panel captions expected there. The captions with an asterisk are expected on the 10.0 kinds for
// display, and on build 22631 for system.
struct Kind {
  const char* name;
  platform::OsVersionInfo version;
  Era era;
  bool wow64;
  const char* windowsDir;  // as Windows reports it, no trailing backslash
  const char* systemDir;   // the shell's system folder
  const char* displayCaption;
  const char* systemCaption;
  // IsWow64Process2's answer where it differs from what WOW64 implies: on
  // ARM64 this x86 program is under WOW64 too, and reaches the native
  // System32 through SysNative as on x64.
  std::optional<std::uint16_t> nativeMachine = {};
};

// Windows 10 and 11 share version 10.0, so only the build, 19045 or 22631, tells them apart for
// the system caption. Only the ARM64 kind sets nativeMachine; its other fields match the 64-bit
// Windows 11 kind, so every expected call is the same on both.
const Kind kKinds[] = {
    {"2000",
     {5, 0, 2195},
     Era::Win2000,
     false,
     "C:\\WINNT",
     "C:\\WINNT\\system32",
     "Display Properties",
     "System Properties"},
    {"XP",
     {5, 1, 2600},
     Era::WinXp,
     false,
     "C:\\WINDOWS",
     "C:\\WINDOWS\\system32",
     "Display Properties",
     "System Properties"},
    {"XP x64",
     {5, 2, 3790},
     Era::OtherBeforeVista,
     true,
     "C:\\WINDOWS",
     "C:\\WINDOWS\\system32",
     "Display Properties",
     "System Properties"},
    {"Vista 32-bit",
     {6, 0, 6002},
     Era::VistaOrLater,
     false,
     "C:\\Windows",
     "C:\\Windows\\system32",
     "Display Properties",
     "System Properties"},
    {"8.1 64-bit",
     {6, 3, 9600},
     Era::VistaOrLater,
     true,
     "C:\\Windows",
     "C:\\Windows\\system32",
     "Display Properties",
     "System Properties"},
    {"10 32-bit",
     {10, 0, 19045},
     Era::VistaOrLater,
     false,
     "C:\\Windows",
     "C:\\Windows\\system32",
     "Display Properties*",
     "System Properties"},
    {"10 64-bit",
     {10, 0, 19045},
     Era::VistaOrLater,
     true,
     "C:\\Windows",
     "C:\\Windows\\system32",
     "Display Properties*",
     "System Properties"},
    {"11 64-bit",
     {10, 0, 22631},
     Era::VistaOrLater,
     true,
     "C:\\Windows",
     "C:\\Windows\\system32",
     "Display Properties*",
     "System Properties*"},
    {"11 ARM64",
     {10, 0, 22631},
     Era::VistaOrLater,
     true,
     "C:\\Windows",
     "C:\\Windows\\system32",
     "Display Properties*",
     "System Properties*",
     platform::kMachineArm64},
};

// An unknown name records a test failure and still returns the first kind, so the caller has a
// kind to run on.
const Kind& KindNamed(std::string_view name) {
  for (const Kind& k : kKinds) {
    if (name == k.name) return k;
  }
  ADD_FAILURE() << "no kind " << name;
  return kKinds[0];
}

// The kinds a case is about.
enum class On { All, Win2000, NotWin2000, WinXp, Other32Bit, Other64Bit, BeforeVista, VistaOrLater };

// Other covers both OtherBeforeVista and VistaOrLater, so Other32Bit and Other64Bit split all
// kinds after XP by WOW64 alone, which puts XP x64 with the 64-bit Vista and later kinds.
// BeforeVista includes 2000 and XP as well.
bool Applies(On on, const Kind& k) {
  const bool other = k.era == Era::OtherBeforeVista || k.era == Era::VistaOrLater;
  switch (on) {
    case On::All:
      return true;
    case On::Win2000:
      return k.era == Era::Win2000;
    case On::NotWin2000:
      return k.era != Era::Win2000;
    case On::WinXp:
      return k.era == Era::WinXp;
    case On::Other32Bit:
      return other && !k.wow64;
    case On::Other64Bit:
      return other && k.wow64;
    case On::BeforeVista:
      return k.era != Era::VistaOrLater;
    case On::VistaOrLater:
      return k.era == Era::VistaOrLater;
  }
  // Reached only with a value outside the enumeration.
  return false;
}

// A machine of the kind with the program's start-up flags, a recording
// desktop, and the context the window would hand to a command.
struct Session {
  platform::SnapshotMachine machine;
  power::FakePowerPlatform power;
  desktop::FakeDesktop desktop;
  // A plain byte comparison, not the Windows-like collation the judge test uses.
  ScanLists lists{[](std::string_view a, std::string_view b) { return a.compare(b); }};
  StartupCaps caps;

  // The version, WOW64 state, native machine and folders are all set before ComputeStartupCaps
  // reads the machine.
  explicit Session(const Kind& k) {
    machine.SetOsVersion(k.version);
    machine.SetWow64(k.wow64);
    machine.SetNativeMachine(k.nativeMachine);
    machine.SetWindowsDirectory(k.windowsDir);
    machine.SetShellFolder(platform::ShellFolder::System, k.systemDir);
    caps = ComputeStartupCaps(machine, power);
  }
  // A new context for each click, built from this session's machine, lists, desktop, power and
  // caps.
  CommandContext Context() { return {machine, lists, desktop, power, caps, 4242}; }
};

enum class Menu { Tools, ControlPanel };

// One expected call: which menu, which item, on which kinds.
struct ItemCase {
  Menu menu;
  int index;
  On on;
  const char* want;  // the one call; {win} and {sys} stand for the kind's folders with a backslash
};

// {win} -> "C:\WINNT\", {sys} -> "C:\WINNT\system32\".
std::string Expand(std::string text, const Kind& k) {
  // Each mark is replaced everywhere, and the next search starts after the inserted folder, so a
  // folder is never scanned again. For the XP kind, "{sys}restore\rstrui.exe" becomes
  // "C:\WINDOWS\system32\restore\rstrui.exe".
  const std::pair<std::string, std::string> folders[] = {{"{win}", std::string(k.windowsDir) + "\\"},
                                                         {"{sys}", std::string(k.systemDir) + "\\"}};
  for (const auto& [mark, folder] : folders) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + folder.size())) {
      text.replace(at, mark.size(), folder);
    }
  }
  return text;
}

constexpr Menu T = Menu::Tools;
constexpr Menu CP = Menu::ControlPanel;

// Each item has exactly one applicable row on every kind, and On marks where the call changes. The
// Other64Bit rows of items 6 and 7 name the file under {win}SysNative. On 2000 the .msc consoles
// are named by full path, elsewhere by bare name.
const ItemCase kItemCases[] = {
    // Tools: ShellExecute(verb, file, parameters, folder, show).
    {T, 0, On::All, R"(ShellExecute(open, cmd.exe, , C:\, 1))"},
    {T, 1, On::All, R"(ShellExecute(open, powershell.exe, , C:\, 1))"},
    {T, 2, On::All, R"(ShellExecute(open, explorer.exe, , , 1))"},
    {T, 3, On::All, R"(ShellExecute(open, cleanmgr.exe, , , 1))"},
    {T, 4, On::All, R"(ShellExecute(open, regedit.exe, , , 1))"},
    {T, 5, On::All, R"(ShellExecute(open, mstsc.exe, , , 1))"},
    {T, 6, On::Win2000, R"(MessageBox(Runvane))"},
    {T, 6, On::WinXp, R"(ShellExecute(open, {win}pchealth\helpctr\binaries\msconfig.exe, , , 1))"},
    {T, 6, On::Other32Bit, R"(ShellExecute(open, msconfig.exe, , , 1))"},
    {T, 6, On::Other64Bit, R"(ShellExecute(open, {win}SysNative\msconfig.exe, , , 1))"},
    {T, 7, On::Win2000, R"(ShellExecute(open, ntbackup.exe, , , 1))"},
    {T, 7, On::WinXp, R"(ShellExecute(open, {sys}restore\rstrui.exe, , , 1))"},
    {T, 7, On::Other32Bit, R"(ShellExecute(open, rstrui.exe, , , 1))"},
    {T, 7, On::Other64Bit, R"(ShellExecute(open, {win}SysNative\rstrui.exe, , , 1))"},
    {T, 8, On::All, R"(ShellExecute(open, taskmgr.exe, , , 1))"},

    // Control Panel: CreateProcess(command line, folder, show).
    {CP, 0, On::All, R"(CreateProcess("{sys}control.exe" appwiz.cpl, , 1))"},
    {CP, 1, On::Win2000, R"(CreateProcess("{sys}mmc.exe" "{sys}compmgmt.msc", , 1))"},
    {CP, 1, On::NotWin2000, R"(CreateProcess("{sys}mmc.exe" compmgmt.msc, , 1))"},
    {CP, 2, On::Win2000, R"(CreateProcess("{sys}mmc.exe" "{sys}devmgmt.msc", , 1))"},
    {CP, 2, On::NotWin2000, R"(CreateProcess("{sys}mmc.exe" devmgmt.msc, , 1))"},
    {CP, 3, On::All, R"(CreateProcess("{sys}control.exe" printers, , 1))"},
    {CP, 4, On::All, R"(CreateProcess("{sys}control.exe" desk.cpl, , 1))"},
    {CP, 5, On::All, R"(CreateProcess("{sys}control.exe" inetcpl.cpl, , 1))"},
    {CP, 6, On::All, R"(CreateProcess("{sys}control.exe" main.cpl keyboard, , 1))"},
    {CP, 7, On::All, R"(CreateProcess("{sys}control.exe", , 1))"},
    {CP, 8, On::All, R"(CreateProcess("{sys}control.exe" main.cpl, , 1))"},
    {CP, 9, On::All, R"(CreateProcess("{sys}control.exe" ncpa.cpl, , 1))"},
    {CP, 10, On::All, R"(CreateProcess("{sys}control.exe" odbccp32.cpl, , 1))"},
    {CP, 11, On::All, R"(CreateProcess("{sys}control.exe" powercfg.cpl, , 1))"},
    {CP, 12, On::All, R"(CreateProcess("{sys}control.exe" intl.cpl, , 1))"},
    {CP, 13, On::Win2000, R"(CreateProcess("{sys}mmc.exe" "{sys}services.msc", , 1))"},
    {CP, 13, On::NotWin2000, R"(CreateProcess("{sys}mmc.exe" services.msc, , 1))"},
    {CP, 14, On::All, R"(CreateProcess("{sys}control.exe" mmsys.cpl, , 1))"},
    {CP, 15, On::Win2000, R"(CreateProcess("{sys}winmsd.exe", , 1))"},
    {CP, 15, On::NotWin2000, R"(CreateProcess("{sys}msinfo32.exe", , 1))"},
    {CP, 16, On::BeforeVista, R"(CreateProcess("{sys}control.exe" sysdm.cpl, , 1))"},
    {CP, 16, On::VistaOrLater,
     R"(CreateProcess("{win}explorer.exe" shell:::{bb06c0e4-d293-4f75-8a90-cb05b6477eee}, , 1))"},
    {CP, 17, On::All, R"(CreateProcess("{sys}control.exe" timedate.cpl, , 1))"},
    {CP, 18, On::Win2000, R"(CreateProcess("{sys}control.exe" userpasswords, , 1))"},
    {CP, 18, On::NotWin2000, R"(CreateProcess("{sys}control.exe" nusrmgr.cpl, , 1))"},
};

void Click(Menu menu, CommandContext& c, int index) {
  if (menu == Menu::Tools)
    ToolsMenuCommand(c, index);
  else
    ControlPanelMenuCommand(c, index);
}

// For each kind and each row that applies, a fresh session clicks once. The desktop must have
// recorded that one call with the kind's folders filled in, so any extra call, such as a box after
// a start, fails.
TEST(LauncherMenus, EveryItemOnEveryKindMakesTheCallOfItsRow) {
  for (const Kind& k : kKinds) {
    for (const ItemCase& c : kItemCases) {
      if (!Applies(c.on, k)) continue;
      SCOPED_TRACE(std::string(k.name) + (c.menu == T ? ": Tools " : ": Control Panel ") + std::to_string(c.index));
      Session run(k);
      CommandContext context = run.Context();
      Click(c.menu, context, c.index);
      EXPECT_EQ(run.desktop.calls, Calls{Expand(c.want, k)});
    }
  }
}

// Checks the table itself: on every kind, each index below the menu's count must match exactly one
// row. An item left out for some kind, or two overlapping On values, would otherwise pass
// unnoticed in the test above.
TEST(LauncherMenus, TheCaseTableNamesEachItemOnEachKindOnce) {
  const struct {
    Menu menu;
    int count;
  } menus[] = {{T, kToolCount}, {CP, kControlPanelItemCount}};
  for (const Kind& k : kKinds) {
    for (const auto& menu : menus) {
      for (int index = 0; index < menu.count; ++index) {
        int rows = 0;
        // A bool adds as 0 or 1.
        for (const ItemCase& c : kItemCases) rows += c.menu == menu.menu && c.index == index && Applies(c.on, k);
        EXPECT_EQ(rows, 1) << k.name << (menu.menu == T ? ": Tools " : ": Control Panel ") << index;
      }
    }
  }
}

// Indices below zero, at the count or far beyond start nothing and show no box.
// LaunchControlPanelItem returns false for them, and the caption lookups give null.
TEST(LauncherMenus, IndicesOutsideTheMenusDoNothing) {
  Session run(KindNamed("10 64-bit"));
  CommandContext context = run.Context();
  for (int index : {-1, kToolCount, 100}) ToolsMenuCommand(context, index);
  for (int index : {-1, kControlPanelItemCount, 100}) {
    EXPECT_FALSE(LaunchControlPanelItem(run.machine, run.caps, run.desktop, index)) << index;
  }
  EXPECT_TRUE(run.desktop.calls.empty());
  EXPECT_EQ(ToolCaption(kToolCount), nullptr);
  EXPECT_EQ(ControlPanelLayoutCaption(-1), nullptr);
}

// Only items 4 and 16 take their caption from the start-up caps; every other item's caption is its
// layout caption on every kind.
TEST(ControlPanelCaptions, ItemsFourAndSixteenFollowTheVersion) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    Session run(k);
    EXPECT_EQ(ControlPanelCaption(run.caps, 4), k.displayCaption);
    EXPECT_EQ(ControlPanelCaption(run.caps, 16), k.systemCaption);
    for (int index = 0; index < kControlPanelItemCount; ++index) {
      EXPECT_EQ(ControlPanelCaptionFollowsVersion(index), index == 4 || index == 16) << index;
      if (index != 4 && index != 16) {
        EXPECT_EQ(ControlPanelCaption(run.caps, index), ControlPanelLayoutCaption(index)) << index;
      }
    }
  }
}

// On 2000 item 6 shows the exclamation notice and sends nothing to the shell.
TEST(ToolsMenu, SystemConfigurationOnWindows2000ShowsItsNoticeOnly) {
  Session run(KindNamed("2000"));
  CommandContext context = run.Context();
  ToolsMenuCommand(context, 6);
  ASSERT_EQ(run.desktop.boxes.size(), 1u);
  const desktop::MessageBoxSpec& box = run.desktop.boxes[0];
  EXPECT_EQ(box.title, "Runvane");
  EXPECT_EQ(box.text, "'msconfig' is not supported on Windows 2000.\r\n\r\nThis feature requires Windows XP or newer.");
  EXPECT_EQ(box.icon, desktop::MessageIcon::Exclamation);
  EXPECT_EQ(box.buttons, desktop::MessageButtons::Ok);
  EXPECT_TRUE(run.desktop.shellRequests.empty());
}

// A refused shell call leaves only the request in the record: the Tools menu adds no box, unlike a
// failed Control Panel start below.
TEST(ToolsMenu, ARefusedShellCallShowsNothingOfTheProgramsOwn) {
  Session run(KindNamed("10 64-bit"));
  run.desktop.shellResult = {false, 2, "The system cannot find the file specified."};
  CommandContext context = run.Context();
  ToolsMenuCommand(context, 3);
  EXPECT_EQ(run.desktop.calls, Calls{"ShellExecute(open, cleanmgr.exe, , , 1)"});
}

struct PowerShellCase {
  const char* name;
  bool wow64;
  const char* windowsDir;
  const char* file;  // a real on-disk path, or null
  // The third field marks a start from the native system folder, as the LaunchTool cases show.
  ToolRequest want;
};

TEST(ToolsMenu, PowerShell7OnlyWhenTheNativeSystemFolderHoldsIt) {
  const PowerShellCase cases[] = {
      {"64-bit, pwsh.exe in System32 (SysNative)",
       true,
       "C:\\Windows",
       "C:\\Windows\\System32\\pwsh.exe",
       {"pwsh.exe", "C:\\", true}},
      {"64-bit, no pwsh.exe", true, "C:\\Windows", nullptr, {"powershell.exe", "C:\\", false}},
      {"64-bit, pwsh.exe only in SysWOW64",
       true,
       "C:\\Windows",
       "C:\\Windows\\SysWOW64\\pwsh.exe",
       {"powershell.exe", "C:\\", false}},
      {"32-bit: no SysNative to look in",
       false,
       "C:\\Windows",
       "C:\\Windows\\System32\\pwsh.exe",
       {"powershell.exe", "C:\\", false}},
      {"Windows on drive D", true, "D:\\Windows", "D:\\Windows\\System32\\pwsh.exe", {"pwsh.exe", "D:\\", true}},
  };
  for (const PowerShellCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SnapshotMachine m;
    m.SetWow64(c.wow64);
    m.SetWindowsDirectory(c.windowsDir);
    if (c.file) m.AddFile(c.file);
    const ToolChoice choice = ChooseTool(m, 1);
    EXPECT_EQ(choice.kind, ToolChoice::Kind::Start);
    EXPECT_EQ(choice.request, c.want);
  }
}

// A 32-bit process on 64-bit Windows does not find PowerShell 7 by name (its
// System32 is SysWOW64): the shell gets the path it was found at.
TEST(ToolsMenu, PowerShell7StartsByTheSysNativePathItWasFoundAt) {
  // The request chosen for item 1 reaches the shell as the SysNative path, not the System32 one
  // where the file was placed.
  Session run(KindNamed("10 64-bit"));
  run.machine.AddFile("C:\\Windows\\System32\\pwsh.exe");
  CommandContext context = run.Context();
  ToolsMenuCommand(context, 1);
  EXPECT_EQ(run.desktop.calls, Calls{R"(ShellExecute(open, C:\Windows\SysNative\pwsh.exe, , C:\, 1))"});
}

struct LaunchToolCase {
  const char* name;
  ToolRequest request;
  const char* want;
};

// A folder of only blanks is passed as none, and the native flag puts the Windows folder's
// SysNative before the file. C:\Windows appears even though this machine gets no
// SetWindowsDirectory call.
TEST(LaunchTool, NamesTheFileAndPassesOnlyARealFolder) {
  const LaunchToolCase cases[] = {
      {"bare name, folder", {"cmd.exe", "C:\\", false}, R"(ShellExecute(open, cmd.exe, , C:\, 1))"},
      {"folder of blanks is none", {"cmd.exe", "   ", false}, R"(ShellExecute(open, cmd.exe, , , 1))"},
      {"native system folder",
       {"msconfig.exe", "", true},
       R"(ShellExecute(open, C:\Windows\SysNative\msconfig.exe, , , 1))"},
  };
  for (const LaunchToolCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SnapshotMachine m;
    m.SetWow64(true);
    desktop::FakeDesktop d;
    LaunchTool(m, d, c.request);
    EXPECT_EQ(d.calls, Calls{c.want});
  }
}

struct StartCase {
  const char* name;
  // The braces hold success, the error code and its description.
  desktop::StartResult result;
  bool wantStarted;
  const char* wantBox;  // null: no box
};

// Item 15 on 2000 starts winmsd.exe. A failed start adds an exclamation box with "Error: " and the
// description, or the code when the description is empty, 1392 here. LaunchControlPanelItem
// returns whether the start succeeded.
TEST(LaunchControlPanelItem, AFailedStartShowsTheSystemsDescription) {
  const StartCase cases[] = {
      {"started", {true, 0, {}}, true, nullptr},
      {"missing program",
       {false, 2, "The system cannot find the file specified."},
       false,
       "Error: The system cannot find the file specified."},
      {"no description", {false, 1392, {}}, false, "Error: 1392"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session run(KindNamed("2000"));
    run.desktop.startResult = c.result;
    EXPECT_EQ(LaunchControlPanelItem(run.machine, run.caps, run.desktop, 15), c.wantStarted);
    // The start is recorded whatever its result; a box follows it only on failure.
    Calls want{R"(CreateProcess("C:\WINNT\system32\winmsd.exe", , 1))"};
    if (c.wantBox) want.push_back("MessageBox(Runvane)");
    EXPECT_EQ(run.desktop.calls, want);
    if (!c.wantBox) continue;
    ASSERT_EQ(run.desktop.boxes.size(), 1u);
    EXPECT_EQ(run.desktop.boxes[0].text, c.wantBox);
    EXPECT_EQ(run.desktop.boxes[0].icon, desktop::MessageIcon::Exclamation);
    EXPECT_EQ(run.desktop.boxes[0].buttons, desktop::MessageButtons::Ok);
  }
}

// Both the program and, on 2000, the .msc path are quoted. The folders are changed after the
// session computed its caps, and the command line still uses the new ones, so they are read when
// the line is built.
TEST(ControlPanelCommandLine, QuotesASystemFolderWithBlanks) {
  // Windows installed as "C:\Win NT": the paths stay one argument each.
  Session run(KindNamed("2000"));
  run.machine.SetWindowsDirectory("C:\\Win NT");
  run.machine.SetShellFolder(platform::ShellFolder::System, "C:\\Win NT\\system32");
  EXPECT_EQ(ControlPanelCommandLine(run.machine, run.caps, 1),
            R"("C:\Win NT\system32\mmc.exe" "C:\Win NT\system32\compmgmt.msc")");
}

}  // namespace
}  // namespace runvane::launchers
