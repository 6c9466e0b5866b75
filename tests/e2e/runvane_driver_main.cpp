// runvane-driver EXE STEP...: acts as a user of runvane.exe, one step after
// the other, and prints what it sees, one fact per line, for scripts/e2e to
// compare. Every wait is bounded (timeout:SECONDS, default 300).
//
// Steps:
//   launch[:ARGS]     start EXE (with ARGS) as the next process; the first is "main".
//                     The window steps act on the latest process started without ARGS.
//   wait-window       wait for its window to be shown with its summary line
//   dump              print the window: caption, header labels, then the summary
//                     line and each list title with its lines, as runvane-scan does
//   mark              overwrite the status line and empty the lists (a rescan must refill them)
//   command:NAME      post a menu command to the window: rescan, exit, restart, hwinfo,
//                     osinfo, tools:N (Tools item N), cpanel:N (Control Panel item N),
//                     or a number
//   wait-ready        wait until the status line holds a summary line again
//   altf4             post Alt+F4 to the window
//   box:WHO           wait for a message box of process WHO (main, last, or N for
//                     the Nth launch from 0) and print its title, text and buttons
//   click:BUTTON      press OK, Yes or No in that box
//   update-box:WHO    wait for the box of process WHO's automatic update check (ten
//                     seconds after its window appeared; a build whose service cannot
//                     be reached always shows one), print "update check: TEXT" and
//                     press OK: later box steps then cannot meet it instead of theirs
//   wait-exit:WHO     wait for the process to end and print its number and exit code
//   windows           print how many program windows and message boxes exist
//   appversion:NAME=V the Windows version Wine reports to program NAME (nt40, win2k, ...)
//   exe:PATH          start PATH instead of EXE from now on
//   scan:EXE>OUT      run a console program, its standard output into the file OUT;
//                     EXE|ARGS gives it arguments: scan:C:\x\runvane-scan.exe|--format csv>OUT
//   export:N          post File > Export As > item N (0 .txt ... 4 .htm)
//   shellfolder:NAME=PATH  the user's shell folder NAME (Desktop) as PATH from now on
//   pause:FILE        print "paused" and wait until FILE exists (for a screenshot)
//   tool-window:NAME  wait until the window's process has started a program NAME (itself
//                     or through a child) and a program it started shows a window
//   end-tools         terminate every process the window's process started, and theirs,
//                     by process id, and wait until each has ended
//   tools             print how many processes started by the window's process still run
//   syserror:N        print the system's description of error N
//   elapsed           print the milliseconds since the latest command:NAME was posted
//   dblclick:L=TEXT   double-click the line TEXT of list L (0..3) with the left
//                     button, as the mouse does it: press, release, double-click,
//                     release at the middle of the line (scrolled into view)
//   rclick:L=TEXT     press and release the right button on that line
//   dblclk-notify:L   post the list's double-click notification to the window
//                     (what a list box sends), without any button press
//   wait-lines:FILE=N wait until the text file FILE has N lines
//   lclick:L=TEXT     press and release the left button on that line (which focuses the list)
//   select:L=TEXT     select that line as the keyboard would
//   wait-focus:L      wait until list L (0..3) has the keyboard focus; print it
//   key:NAME          post a key to the control with the focus: tab, enter, apps (the
//                     context-menu key), or ctrl-c (the character Ctrl+C types)
//   menu-pick:N       wait for a context menu of the window's process, choose its Nth
//                     item (from 1) with Down N times and Enter, wait until it closed
//   menu-close        wait for a context menu and close it with Escape
//   clipboard-clear   empty the clipboard
//   clipboard         wait until the clipboard holds text; print its Unicode text and
//                     its ANSI text (Visible)
//   hover:L=TEXT      put the mouse pointer on that line and wait for a tooltip of the
//                     window's process; print whether it is wider than the list, or
//                     "tooltip: none"; hover:widest takes the line with the most characters
//   open-file:PATH    wait for the window's open dialog, type PATH as the file name and
//                     press its OK button (Open); print the dialog's title
//   text-window       wait for the window's text window (Check a Program's verdict) and
//                     print its title, its text (Visible) and its buttons; click:OK closes it
//   text-copy         press the text window's Copy and wait until it says Copied
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/window_ids.h"
#include "desktop/text_window_ids.h"
#include "driver_protocol.h"
#include "platform/win/wide_text_win.h"
#include "scan/scan.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_timeoutSeconds = 300;
std::wstring g_exe;
std::vector<PROCESS_INFORMATION> g_processes;
std::size_t g_windowProcess = 0;  // the latest launch without arguments: the one with a window
HWND g_box = nullptr;
Clock::time_point g_lastCommand = Clock::now();

using runvane::platform::FromWide;
using runvane::platform::ToWide;

void Say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

[[noreturn]] void Fail(const std::string& why) {
  Say("FAIL: " + why);
  std::exit(1);
}

// Runs the driver's own window messages (the end-session watcher).
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Polls `ready` every 50 ms until it holds or the time-out passes.
template <typename Pred>
bool WaitFor(Pred ready) {
  const auto end = Clock::now() + std::chrono::seconds(g_timeoutSeconds);
  while (Clock::now() < end) {
    Pump();
    if (ready()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return ready();
}

// A hidden top-level window that reports the system's end-of-session
// messages: a log-off, restart or shutdown asks every top-level window.
LRESULT CALLBACK WatchSession(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_QUERYENDSESSION) {
    Say("end-session query: lParam " + std::to_string(static_cast<unsigned long>(lParam)));
    return TRUE;
  }
  if (msg == WM_ENDSESSION) {
    Say(std::string("end-session: ") + (wParam ? "ending" : "cancelled"));
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void CreateSessionWatcher() {
  WNDCLASSW cls{};
  cls.lpfnWndProc = WatchSession;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = L"RunvaneDriverSessionWatch";
  RegisterClassW(&cls);
  CreateWindowExW(WS_EX_TOOLWINDOW, cls.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, cls.hInstance,
                  nullptr);
}

std::wstring TextOf(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return {};
  std::wstring buffer(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG,
                           5000, &copied)) {
    return {};
  }
  buffer.resize(copied < buffer.size() ? copied : buffer.size() - 1);
  return buffer;
}

// "main" is the first launch (0), "last" the latest, N the Nth from 0.
std::size_t ProcessIndex(const std::string& who) {
  const std::size_t index = who == "main"   ? 0
                            : who == "last" ? g_processes.size() - 1
                                            : static_cast<std::size_t>(std::stoi(who));
  if (g_processes.empty() || index >= g_processes.size()) Fail("no process " + who);
  return index;
}

HWND MainWindow() {
  if (g_processes.empty()) return nullptr;
  HWND found = nullptr;
  for (HWND w = FindWindowW(runvane::kMainWindowClass, nullptr); w;
       w = FindWindowExW(nullptr, w, runvane::kMainWindowClass, nullptr)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == g_processes[g_windowProcess].dwProcessId) found = w;
  }
  return found;
}

DWORD WindowProcessId() {
  if (g_processes.empty()) Fail("nothing launched");
  return g_processes[g_windowProcess].dwProcessId;
}

HWND RequireMain() {
  HWND w = MainWindow();
  if (!w) Fail("the main window is not there");
  return w;
}

HWND Status(HWND main) { return GetDlgItem(GetDlgItem(main, runvane::kIdFooter), runvane::kIdStatus); }

bool HasSummary(HWND main) { return TextOf(Status(main)).rfind(L"Ready - Found ", 0) == 0; }

// Every top-level window (parent null) or every descendant of `parent`,
// each given to `visit` until it returns false.
using WindowVisitor = std::function<bool(HWND)>;

BOOL CALLBACK VisitWindow(HWND hwnd, LPARAM param) {
  return (*reinterpret_cast<WindowVisitor*>(param))(hwnd) ? TRUE : FALSE;
}

void ForEachWindow(HWND parent, WindowVisitor visit) {
  if (parent) {
    EnumChildWindows(parent, VisitWindow, reinterpret_cast<LPARAM>(&visit));
  } else {
    EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&visit));
  }
}

// The first window of ForEachWindow's order that `match` holds for; null for none.
HWND FirstWindow(HWND parent, const std::function<bool(HWND)>& match) {
  HWND found = nullptr;
  ForEachWindow(parent, [&](HWND w) {
    if (!match(w)) return true;
    found = w;
    return false;
  });
  return found;
}

bool IsOfClass(HWND w, const wchar_t* cls) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  return lstrcmpiW(name, cls) == 0;
}

DWORD ProcessOf(HWND w) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  return pid;
}

// The visible dialogs (message boxes among them) of process `pid`, or of
// every process for 0: how many, and the last one listed.
struct BoxSearch {
  HWND found = nullptr;
  int count = 0;
};

BoxSearch Boxes(DWORD pid) {
  BoxSearch search;
  ForEachWindow(nullptr, [&](HWND w) {
    if (IsOfClass(w, L"#32770") && IsWindowVisible(w) && (pid == 0 || ProcessOf(w) == pid)) {
      search.found = w;
      ++search.count;
    }
    return true;
  });
  return search;
}

struct ProcessEntry {
  DWORD pid;
  DWORD parent;
  std::wstring exe;  // "regedit.exe"
};

std::vector<ProcessEntry> Processes() {
  std::vector<ProcessEntry> out;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return out;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    out.push_back({entry.th32ProcessID, entry.th32ParentProcessID, entry.szExeFile});
  }
  CloseHandle(snapshot);
  return out;
}

// The processes `root` started and those they started, parents first.
std::vector<ProcessEntry> Descendants(DWORD root) {
  const std::vector<ProcessEntry> all = Processes();
  std::vector<ProcessEntry> found;
  std::vector<DWORD> parents = {root};
  for (std::size_t i = 0; i < parents.size(); ++i) {
    for (const ProcessEntry& p : all) {
      const bool known = std::find(parents.begin(), parents.end(), p.pid) != parents.end();
      if (p.parent == parents[i] && !known) {
        found.push_back(p);
        parents.push_back(p.pid);
      }
    }
  }
  return found;
}

// The process of a visible top-level window that one of `processes` owns; 0 for none.
DWORD WindowOwner(const std::vector<ProcessEntry>& processes) {
  HWND owned = FirstWindow(nullptr, [&](HWND w) {
    const DWORD pid = ProcessOf(w);
    return IsWindowVisible(w) &&
           std::any_of(processes.begin(), processes.end(), [pid](const ProcessEntry& p) { return p.pid == pid; });
  });
  return owned ? ProcessOf(owned) : 0;
}

void Launch(const std::string& args) {
  std::wstring line = L"\"" + g_exe + L"\"";
  if (!args.empty()) line += L" " + ToWide(args);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(g_exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    Fail("cannot start " + FromWide(g_exe));
  }
  CloseHandle(pi.hThread);
  g_processes.push_back(pi);
  if (args.empty()) g_windowProcess = g_processes.size() - 1;
  Say("launched " + std::to_string(g_processes.size() - 1) + (args.empty() ? "" : " " + args));
}

void RunToFile(const std::string& exe, const std::string& out) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE file = CreateFileW(ToWide(out).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail("cannot write " + out);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = file;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  const std::size_t bar = exe.find('|');
  std::wstring line = L"\"" + ToWide(exe.substr(0, bar)) + L"\"";
  if (bar != std::string::npos) line += L" " + ToWide(exe.substr(bar + 1));
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  CloseHandle(file);
  if (!started) Fail("cannot start " + exe.substr(0, bar));
  CloseHandle(pi.hThread);
  const DWORD waited = WaitForSingleObject(pi.hProcess, static_cast<DWORD>(g_timeoutSeconds) * 1000);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  if (waited != WAIT_OBJECT_0) Fail(exe + " still runs");
  Say("scanned: exit " + std::to_string(code));
}

void Dump(HWND main) {
  HWND header = GetDlgItem(main, runvane::kIdHeader);
  Say("caption: " + FromWide(TextOf(main)));
  Say("title: " + FromWide(TextOf(GetDlgItem(header, runvane::kIdTitle))));
  Say("subtitle: " + FromWide(TextOf(GetDlgItem(header, runvane::kIdSubTitle))));
  Say("usrtype: " + FromWide(TextOf(GetDlgItem(header, runvane::kIdUsrType))));
  Say("begin-dump");
  Say(FromWide(TextOf(Status(main))));
  for (int i = 0; i < 4; ++i) {
    Say("");
    Say(FromWide(TextOf(GetDlgItem(main, runvane::kIdListTitle0 + i))));
    HWND list = GetDlgItem(main, runvane::kIdList0 + i);
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
      const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
      if (length < 0) Fail("cannot read line " + std::to_string(row));
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      const LRESULT got =
          SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
      text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
      Say(FromWide(text));
    }
  }
  Say("end-dump");
}

// List L's line TEXT, scrolled into view: the list box and the middle of
// the line in the list's client coordinates.
struct ListPoint {
  HWND list;
  int row;
  LPARAM point;
};

ListPoint LinePoint(const std::string& arg) {
  const std::size_t eq = arg.find('=');
  if (eq == std::string::npos) Fail("expected LIST=TEXT, not " + arg);
  HWND list = GetDlgItem(RequireMain(), runvane::kIdList0 + std::stoi(arg.substr(0, eq)));
  const std::wstring text = ToWide(arg.substr(eq + 1));
  const LRESULT row =
      SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (row == LB_ERR) Fail("no line " + arg);
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
  RECT r{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  return {list, static_cast<int>(row), MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2)};
}

int LineCount(const std::wstring& file) {
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  int lines = 0;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(h, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    for (DWORD i = 0; i < read; ++i) lines += buffer[i] == '\n';
  }
  CloseHandle(h);
  return lines;
}

// The message box of process WHO once it is filled in: a slow start can show
// the dialog before its caption and text are set.
HWND WaitForBox(const std::string& who) {
  const DWORD pid = g_processes[ProcessIndex(who)].dwProcessId;
  HWND box = nullptr;
  const bool filled = WaitFor([pid, &box] {
    box = Boxes(pid).found;
    return box != nullptr && !TextOf(box).empty() && !TextOf(GetDlgItem(box, 0xFFFF)).empty();
  });
  if (!box) Fail("no message box of process " + who);
  if (!filled) Say("the box stays without caption or text");
  return box;
}

void PrintBox(HWND box) {
  std::string buttons;
  const struct {
    int id;
    const char* name;
  } kButtons[] = {{IDOK, "OK"}, {IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
  for (const auto& b : kButtons) {
    HWND button = GetDlgItem(box, b.id);
    if (!button || !IsWindowVisible(button)) continue;
    // Wine reports IDOK for DM_GETDEFID; the style tells the default button.
    const bool isDefault = (GetWindowLongW(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    buttons += std::string(buttons.empty() ? "" : " ") + b.name + (isDefault ? "*" : "");
  }
  Say(runvane::e2e::BoxLines(FromWide(TextOf(box)), FromWide(TextOf(GetDlgItem(box, 0xFFFF))), buttons));
}

// A visible top-level window of class `cls` that process `pid` owns.
HWND VisibleWindowOf(const wchar_t* cls, DWORD pid) {
  return FirstWindow(nullptr, [&](HWND w) { return IsOfClass(w, cls) && ProcessOf(w) == pid && IsWindowVisible(w); });
}

// Popup menus are windows of the class #32768 in the process that tracks them.
HWND WaitForMenu() {
  const DWORD pid = WindowProcessId();
  HWND menu = nullptr;
  if (!WaitFor([&] { return (menu = VisibleWindowOf(L"#32768", pid)) != nullptr; })) Fail("no context menu");
  return menu;
}

void PostKey(HWND to, WPARAM key) {
  PostMessageW(to, WM_KEYDOWN, key, 1);
  PostMessageW(to, WM_KEYUP, key, 1 | (1 << 30) | (1u << 31));
}

void WaitMenuGone(HWND menu) {
  if (!WaitFor([menu] { return !IsWindow(menu) || !IsWindowVisible(menu); })) Fail("the context menu stays");
}

// The control with the keyboard focus in the window's thread.
HWND FocusOfWindow() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(RequireMain(), nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::string Visible(const std::wstring& text) { return runvane::e2e::Visible(FromWide(text)); }

// The clipboard's text in one format, while the clipboard is open.
std::wstring ClipboardText(UINT format) {
  HANDLE data = GetClipboardData(format);
  const void* bytes = data ? GlobalLock(data) : nullptr;
  if (!bytes) return {};
  std::wstring text;
  if (format == CF_UNICODETEXT) {
    text = static_cast<const wchar_t*>(bytes);
  } else {
    const char* ansi = static_cast<const char*>(bytes);
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    if (length > 1) {
      text.resize(static_cast<std::size_t>(length));
      MultiByteToWideChar(CP_ACP, 0, ansi, -1, text.data(), length);
      text.resize(static_cast<std::size_t>(length - 1));
    }
  }
  GlobalUnlock(data);
  return text;
}

// "L=TEXT" of the line with the most characters in the four lists.
std::string WidestLine() {
  HWND main = RequireMain();
  std::wstring widest;
  int widestList = 0;
  for (int i = 0; i < 4; ++i) {
    HWND list = GetDlgItem(main, runvane::kIdList0 + i);
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
      const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
      if (length <= static_cast<LRESULT>(widest.size())) continue;
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      text.resize(static_cast<std::size_t>(
          SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()))));
      widest = text;
      widestList = i;
    }
  }
  if (widest.empty()) Fail("no line to hover");
  return std::to_string(widestList) + "=" + FromWide(widest);
}

// The steps on the lists, their context menu, the clipboard and the tooltip.

// Presses and releases a mouse button on the line ARG (L=TEXT) and says so.
void ClickLine(const std::string& arg, UINT down, WPARAM held, UINT up, const std::string& said) {
  const ListPoint at = LinePoint(arg);
  PostMessageW(at.list, down, held, at.point);
  PostMessageW(at.list, up, 0, at.point);
  Say(said + " row " + std::to_string(at.row) + " of " + arg);
}

void DoLclick(const std::string& arg) { ClickLine(arg, WM_LBUTTONDOWN, MK_LBUTTON, WM_LBUTTONUP, "clicked"); }

void DoSelect(const std::string& arg) {
  const ListPoint at = LinePoint(arg);
  SendMessageW(at.list, LB_SETCURSEL, static_cast<WPARAM>(at.row), 0);
  Say("selected row " + std::to_string(at.row) + " of " + arg);
}

void DoWaitFocus(const std::string& arg) {
  HWND list = GetDlgItem(RequireMain(), runvane::kIdList0 + std::stoi(arg));
  if (!WaitFor([list] { return FocusOfWindow() == list; })) Fail("list " + arg + " never got the focus");
  Say("focus: list " + arg);
}

void DoKey(const std::string& arg) {
  HWND to = FocusOfWindow();
  if (!to) Fail("no control has the focus");
  if (arg == "tab") {
    PostKey(to, VK_TAB);
  } else if (arg == "enter") {
    PostKey(to, VK_RETURN);
  } else if (arg == "apps") {
    PostKey(to, VK_APPS);
  } else if (arg == "ctrl-c") {
    PostMessageW(to, WM_CHAR, 3, 1);
  } else {
    Fail("unknown key " + arg);
  }
  Say("key " + arg);
}

void DoMenuPick(const std::string& arg) {
  HWND menu = WaitForMenu();
  for (int i = 0; i < std::stoi(arg); ++i) PostKey(menu, VK_DOWN);
  PostKey(menu, VK_RETURN);
  WaitMenuGone(menu);
  Say("menu item " + arg + " chosen");
}

void DoMenuClose(const std::string&) {
  HWND menu = WaitForMenu();
  PostKey(menu, VK_ESCAPE);
  WaitMenuGone(menu);
  Say("menu closed");
}

void DoClipboardClear(const std::string&) {
  if (!WaitFor([] { return OpenClipboard(nullptr) != FALSE; })) Fail("the clipboard stays busy");
  EmptyClipboard();
  CloseClipboard();
  Say("clipboard cleared");
}

void DoClipboard(const std::string&) {
  // The program's Open, Empty, Set, Set, Close holds the clipboard: once
  // it can be opened and holds text, the program is done with it.
  std::wstring unicode, ansi;
  if (!WaitFor([&] {
        if (!OpenClipboard(nullptr)) return false;
        const bool has = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
        if (has) {
          unicode = ClipboardText(CF_UNICODETEXT);
          ansi = ClipboardText(CF_TEXT);
        }
        CloseClipboard();
        return has;
      })) {
    Fail("no text on the clipboard");
  }
  Say("clipboard-unicode: " + Visible(unicode));
  Say("clipboard-ansi: " + Visible(ansi));
}

void DoHover(const std::string& arg) {
  const ListPoint at = LinePoint(arg == "widest" ? WidestLine() : arg);
  POINT p{static_cast<short>(LOWORD(at.point)), static_cast<short>(HIWORD(at.point))};
  ClientToScreen(at.list, &p);
  SetCursorPos(p.x, p.y);
  PostMessageW(at.list, WM_MOUSEMOVE, 0, at.point);
  const DWORD pid = WindowProcessId();
  HWND tip = nullptr;
  if (!WaitFor([&] { return (tip = VisibleWindowOf(L"tooltips_class32", pid)) != nullptr; })) {
    Say("tooltip: none");
    return;
  }
  RECT tipRect{}, listRect{};
  GetWindowRect(tip, &tipRect);
  GetClientRect(at.list, &listRect);
  Say("tooltip shown on row " + std::to_string(at.row));
  Say(std::string("tooltip wider than the list: ") +
      (tipRect.right - tipRect.left > listRect.right - listRect.left ? "yes" : "no"));
}

HWND VisibleChildOf(HWND parent, const wchar_t* cls) {
  return FirstWindow(parent, [cls](HWND w) { return IsOfClass(w, cls) && IsWindowVisible(w); });
}

// A dialog of the window's process holding a control with the id, or a
// visible control of class `cls` anywhere inside.
HWND WaitForDialogWith(int id, const wchar_t* cls, const char* what) {
  const DWORD pid = WindowProcessId();
  HWND found = nullptr;
  const bool seen = WaitFor([&] {
    found = FirstWindow(nullptr, [&](HWND w) {
      return ProcessOf(w) == pid && IsOfClass(w, L"#32770") && IsWindowVisible(w) &&
             (id ? GetDlgItem(w, id) != nullptr : VisibleChildOf(w, cls) != nullptr);
    });
    return found != nullptr;
  });
  if (!seen) Fail(std::string("no ") + what);
  return found;
}

// The open dialog: its one visible edit control is the file name (the
// folder and file type boxes are drop-down lists).
void ChooseInOpenDialog(const std::string& path) {
  HWND dialog = WaitForDialogWith(0, L"Edit", "open dialog");
  Say("open dialog: " + FromWide(TextOf(dialog)));
  const std::wstring wide = ToWide(path);
  SendMessageW(VisibleChildOf(dialog, L"Edit"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  if (!WaitFor([dialog] { return !IsWindow(dialog) || !IsWindowVisible(dialog); })) Fail("the open dialog stays");
  Say("chose " + path);
}

void PrintTextWindow(HWND window) {
  std::string buttons;
  for (const int id : {runvane::desktop::kTextWindowCopy, runvane::desktop::kTextWindowClose}) {
    HWND button = GetDlgItem(window, id);
    if (!button || !IsWindowVisible(button)) continue;
    const bool isDefault = (GetWindowLongW(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    buttons += std::string(buttons.empty() ? "" : " ") + FromWide(TextOf(button)) + (isDefault ? "*" : "");
  }
  Say("text-window-title: " + FromWide(TextOf(window)));
  Say("text-window-text: " +
      runvane::e2e::Visible(FromWide(TextOf(GetDlgItem(window, runvane::desktop::kTextWindowText)))));
  Say("text-window-buttons: " + buttons);
}

void DoTimeout(const std::string& arg) { g_timeoutSeconds = std::stoi(arg); }

void DoWaitWindow(const std::string&) {
  const auto start = Clock::now();
  if (!WaitFor([] {
        HWND w = MainWindow();
        return w && IsWindowVisible(w) && HasSummary(w);
      })) {
    Fail("no window with a summary line");
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  Say("window after " + std::to_string(ms) + " ms");
}

void DoDump(const std::string&) { Dump(RequireMain()); }

void DoMark(const std::string&) {
  HWND main = RequireMain();
  SendMessageW(Status(main), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"driver mark"));
  for (int i = 0; i < 4; ++i) SendMessageW(GetDlgItem(main, runvane::kIdList0 + i), LB_RESETCONTENT, 0, 0);
  Say("marked");
}

void DoCommand(const std::string& arg) {
  const int named = runvane::e2e::NamedCommand(arg);
  const int id = named != 0 ? named : std::stoi(arg);
  PostMessageW(RequireMain(), WM_COMMAND, static_cast<WPARAM>(id), 0);
  g_lastCommand = Clock::now();
  Say("posted command " + arg);
}

void DoExport(const std::string& arg) {
  PostMessageW(RequireMain(), WM_COMMAND,
               static_cast<WPARAM>(runvane::CommandId(runvane::MenuGroup::ExportAs, std::stoi(arg))), 0);
  Say("posted export " + arg);
}

void DoElapsed(const std::string&) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_lastCommand).count();
  Say("elapsed " + std::to_string(ms) + " ms");
}

void DoDblclick(const std::string& arg) {
  const ListPoint at = LinePoint(arg);
  PostMessageW(at.list, WM_LBUTTONDOWN, MK_LBUTTON, at.point);
  PostMessageW(at.list, WM_LBUTTONUP, 0, at.point);
  PostMessageW(at.list, WM_LBUTTONDBLCLK, MK_LBUTTON, at.point);
  PostMessageW(at.list, WM_LBUTTONUP, 0, at.point);
  Say("double-clicked row " + std::to_string(at.row) + " of " + arg);
}

void DoRclick(const std::string& arg) { ClickLine(arg, WM_RBUTTONDOWN, MK_RBUTTON, WM_RBUTTONUP, "right-clicked"); }

void DoDblclkNotify(const std::string& arg) {
  HWND main = RequireMain();
  const int id = runvane::kIdList0 + std::stoi(arg);
  PostMessageW(main, WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(main, id)));
  Say("posted double-click notification of list " + arg);
}

void DoWaitLines(const std::string& arg) {
  const std::size_t eq = arg.rfind('=');
  const std::wstring file = ToWide(arg.substr(0, eq));
  const int want = std::stoi(arg.substr(eq + 1));
  if (!WaitFor([&] { return LineCount(file) >= want; })) Fail("fewer than " + std::to_string(want) + " lines");
  Say("lines " + std::to_string(LineCount(file)));
}

void DoWaitReady(const std::string&) {
  if (!WaitFor([] {
        HWND w = MainWindow();
        return w && HasSummary(w);
      })) {
    Fail("no summary line");
  }
  Say("ready");
}

void DoAltf4(const std::string&) {
  HWND main = RequireMain();
  // Scan code of F4 in bits 16..23, the Alt state in bit 29.
  const LPARAM down = 1 | (0x3E << 16) | (1 << 29);
  PostMessageW(main, WM_SYSKEYDOWN, VK_F4, down);
  PostMessageW(main, WM_SYSKEYUP, VK_F4, down | (1 << 30) | (1u << 31));
  Say("posted Alt+F4");
}

void DoTextWindow(const std::string&) {
  g_box = WaitForDialogWith(runvane::desktop::kTextWindowText, nullptr, "text window");
  if (!WaitFor([] { return !TextOf(GetDlgItem(g_box, runvane::desktop::kTextWindowText)).empty(); })) {
    Say("the text window stays empty");
  }
  PrintTextWindow(g_box);
}

void DoTextCopy(const std::string&) {
  if (!g_box) Fail("no text window");
  HWND copy = GetDlgItem(g_box, runvane::desktop::kTextWindowCopy);
  PostMessageW(copy, BM_CLICK, 0, 0);
  if (!WaitFor([copy] { return TextOf(copy) == L"Copied"; })) Fail("Copy does not say Copied");
  Say("copied");
}

void DoBox(const std::string& arg) {
  g_box = WaitForBox(arg);
  PrintBox(g_box);
}

void DoUpdateBox(const std::string& arg) {
  HWND box = WaitForBox(arg);
  Say("update check: " + runvane::e2e::Visible(FromWide(TextOf(GetDlgItem(box, 0xFFFF)))));
  HWND ok = GetDlgItem(box, IDOK);
  if (!ok) Fail("the update check box has no OK button");
  PostMessageW(ok, BM_CLICK, 0, 0);
  if (!WaitFor([box] { return !IsWindow(box) || !IsWindowVisible(box); })) Fail("the update check box stays");
}

void DoClick(const std::string& arg) {
  if (!g_box) Fail("no box to click");
  const int id = arg == "OK" ? IDOK : arg == "Yes" ? IDYES : arg == "No" ? IDNO : IDCANCEL;
  HWND button = GetDlgItem(g_box, id);
  if (!button) Fail("the box has no " + arg + " button");
  PostMessageW(button, BM_CLICK, 0, 0);
  HWND box = g_box;
  g_box = nullptr;
  if (!WaitFor([box] { return !IsWindow(box) || !IsWindowVisible(box); })) Fail("the box stays after " + arg);
  Say("clicked " + arg);
}

void DoWaitExit(const std::string& arg) {
  const std::size_t index = ProcessIndex(arg);
  const PROCESS_INFORMATION& pi = g_processes[index];
  const auto start = Clock::now();
  if (!WaitFor([&pi] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; })) {
    Fail("process " + arg + " still runs");
  }
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  Say("exit " + std::to_string(index) + ": " + std::to_string(code) + " after " + std::to_string(ms) + " ms");
}

void DoWindows(const std::string&) {
  int windows = 0;
  for (HWND w = FindWindowW(runvane::kMainWindowClass, nullptr); w;
       w = FindWindowExW(nullptr, w, runvane::kMainWindowClass, nullptr)) {
    ++windows;
  }
  Say("windows: " + std::to_string(windows) + " boxes: " + std::to_string(Boxes(0).count));
}

void DoAppversion(const std::string& arg) {
  // Wine reads HKCU\Software\Wine\AppDefaults\NAME "Version" when the program starts.
  const std::size_t eq = arg.find('=');
  const std::wstring key = L"Software\\Wine\\AppDefaults\\" + ToWide(arg.substr(0, eq));
  const std::wstring version = ToWide(arg.substr(eq + 1));
  HKEY hkey = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hkey, nullptr) !=
      ERROR_SUCCESS) {
    Fail("cannot create " + FromWide(key));
  }
  RegSetValueExW(hkey, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                 static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(hkey);
  Say("appversion " + arg);
}

void DoShellfolder(const std::string& arg) {
  // SHGetFolderPath reads the user's folders from here (and copies them to
  // "Shell Folders").
  const std::size_t eq = arg.find('=');
  const std::wstring name = ToWide(arg.substr(0, eq));
  const std::wstring path = ToWide(arg.substr(eq + 1));
  const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  HKEY hkey = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hkey, nullptr) != ERROR_SUCCESS ||
      RegSetValueExW(hkey, name.c_str(), 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                     static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS) {
    Fail("cannot set the shell folder " + arg);
  }
  RegCloseKey(hkey);
  Say("shellfolder " + arg);
}

void DoExe(const std::string& arg) { g_exe = ToWide(arg); }

void DoScan(const std::string& arg) { RunToFile(arg.substr(0, arg.find('>')), arg.substr(arg.find('>') + 1)); }

void DoPause(const std::string& arg) {
  Say("paused " + arg);
  const std::wstring file = ToWide(arg);
  if (!WaitFor([&file] { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; })) {
    Fail("nobody resumed");
  }
  Say("resumed");
}

void DoToolWindow(const std::string& arg) {
  const DWORD app = WindowProcessId();
  const std::wstring name = ToWide(arg);
  std::wstring owner;
  if (!WaitFor([&] {
        const std::vector<ProcessEntry> started = Descendants(app);
        const bool running = std::any_of(started.begin(), started.end(), [&](const ProcessEntry& p) {
          return lstrcmpiW(p.exe.c_str(), name.c_str()) == 0;
        });
        const DWORD pid = running ? WindowOwner(started) : 0;
        for (const ProcessEntry& p : started) {
          if (p.pid == pid) owner = p.exe;
        }
        return pid != 0;
      })) {
    Fail("no window of a started " + arg);
  }
  Say("tool window: " + arg);
  Say("window of: " + FromWide(owner));
}

void DoEndTools(const std::string&) {
  std::string names;
  for (const ProcessEntry& p : Descendants(WindowProcessId())) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, p.pid);
    if (!process) continue;  // it ended meanwhile
    TerminateProcess(process, 1);
    const bool ended = WaitForSingleObject(process, static_cast<DWORD>(g_timeoutSeconds) * 1000) == WAIT_OBJECT_0;
    CloseHandle(process);
    if (!ended) Fail("process " + std::to_string(p.pid) + " still runs");
    names += " " + FromWide(p.exe);
  }
  Say("ended tools:" + names);
}

void DoTools(const std::string&) { Say("tool processes: " + std::to_string(Descendants(WindowProcessId()).size())); }

void DoSyserror(const std::string& arg) {
  wchar_t text[512] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 static_cast<DWORD>(std::stoul(arg)), 0, text, 512, nullptr);
  std::wstring description = text;
  while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r')) {
    description.pop_back();
  }
  Say("syserror " + arg + ": " + FromWide(description));
}

// Each step's verb and what it does; the argument is what follows the verb's
// colon ("" without one).
struct StepHandler {
  const char* verb;
  void (*run)(const std::string& arg);
};

constexpr StepHandler kStepHandlers[] = {
    {"timeout", DoTimeout},
    {"launch", Launch},
    {"wait-window", DoWaitWindow},
    {"dump", DoDump},
    {"mark", DoMark},
    {"command", DoCommand},
    {"export", DoExport},
    {"elapsed", DoElapsed},
    {"dblclick", DoDblclick},
    {"rclick", DoRclick},
    {"dblclk-notify", DoDblclkNotify},
    {"wait-lines", DoWaitLines},
    {"wait-ready", DoWaitReady},
    {"altf4", DoAltf4},
    {"open-file", ChooseInOpenDialog},
    {"text-window", DoTextWindow},
    {"text-copy", DoTextCopy},
    {"box", DoBox},
    {"update-box", DoUpdateBox},
    {"click", DoClick},
    {"wait-exit", DoWaitExit},
    {"windows", DoWindows},
    {"appversion", DoAppversion},
    {"shellfolder", DoShellfolder},
    {"exe", DoExe},
    {"scan", DoScan},
    {"pause", DoPause},
    {"tool-window", DoToolWindow},
    {"end-tools", DoEndTools},
    {"tools", DoTools},
    {"syserror", DoSyserror},
    // The lists, their context menu, the clipboard and the tooltip.
    {"lclick", DoLclick},
    {"select", DoSelect},
    {"wait-focus", DoWaitFocus},
    {"key", DoKey},
    {"menu-pick", DoMenuPick},
    {"menu-close", DoMenuClose},
    {"clipboard-clear", DoClipboardClear},
    {"clipboard", DoClipboard},
    {"hover", DoHover},
};

void Step(const std::string& step) {
  const std::size_t colon = step.find(':');
  const std::string verb = step.substr(0, colon);
  const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
  for (const StepHandler& handler : kStepHandlers) {
    if (verb == handler.verb) return handler.run(arg);
  }
  Fail("unknown step " + step);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: runvane-driver EXE STEP...\n", stderr);
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);  // LF line ends, as the scripts compare them
  g_exe = ToWide(argv[1]);
  CreateSessionWatcher();
  for (int i = 2; i < argc; ++i) Step(argv[i]);
  Say("done");
  return 0;
}
