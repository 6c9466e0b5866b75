// What the program asks of the Windows desktop beside the machine's facts:
// message boxes, the message pump, the shell, program starts, the mouse
// pointer, HTTP, the ANSI code page, closing a window, files it writes, the
// clipboard and the clock. The decisions stay in plain
// code that tests drive with a recording fake; the Win32 implementation is
// desktop/win32_desktop_win.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runvane::desktop {

// A window handle as a number: 0 is "no window".
using WindowHandle = std::intptr_t;

enum class MessageIcon { None, Stop, Question, Exclamation, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No, Dismissed };

struct MessageBoxSpec {
  std::string title;
  std::string text;  // CR LF line breaks
  MessageIcon icon = MessageIcon::Information;
  MessageButtons buttons = MessageButtons::Ok;
  bool secondButtonDefault = false;  // Yes/No with No as the default button
};

// The standard open dialog: its title and the kinds of file it offers, the
// first chosen at the start: {"Programs (*.exe, *.dll)", "*.exe;*.dll"}.
struct OpenFilesSpec {
  std::string title;
  struct Filter {
    std::string name;
    std::string patterns;
  };
  std::vector<Filter> filters;
};

// A text too long for a message box, or set in columns: a modal window
// owned by the main window shows it read-only in a fixed-pitch font, with
// Copy (the whole text onto the clipboard) and Close.
struct TextWindowSpec {
  std::string title;
  std::string text;  // CR LF line breaks
};

// ShowWindow codes the shell and process starts pass on: SW_HIDE 0,
// SW_SHOWNORMAL 1, SW_SHOWMINIMIZED 2, SW_SHOWMAXIMIZED 3.
inline constexpr int kShowNormal = 1;

// ShellExecute: "open" a document, a URL or a program.
struct ShellRequest {
  std::string verb = "open";  // empty: the default verb
  std::string file;
  std::string parameters;
  std::string directory;
  int show = kShowNormal;
};

// A new process from a whole command line, as CreateProcess takes it.
struct ProcessRequest {
  std::string commandLine;
  std::string directory;  // empty: the program's own current folder
  int show = kShowNormal;
};

// Windows' own result of a start: the shell's code (above 32 is success) or
// the system error with the system's description of it.
struct StartResult {
  bool ok = false;
  std::uint32_t code = 0;
  std::string errorText;  // "The system cannot find the file specified."
};

// One synchronous GET. Each phase is bounded; receiveMs also bounds the
// wait for a server that accepts and never answers, and the whole call
// returns within the four phases together.
struct HttpRequest {
  std::string url;
  int resolveMs = 3000;
  int connectMs = 3000;
  int sendMs = 3000;
  int receiveMs = 3000;
};

struct HttpResponse {
  bool completed = false;  // false: no answer at all (refused, timed out, no HTTP stack)
  int status = 0;
  std::string body;         // the bytes as sent
  std::uint32_t error = 0;  // the transport's error code when not completed
};

struct WriteResult {
  bool ok = false;
  std::string errorText;
};

// Text in the system's ANSI code page (1252 on Western Windows): the bytes,
// and whether every character had its own byte there ("Жук" in 1252: false).
struct AnsiText {
  std::string bytes;
  bool lossless = true;
};

// A calendar moment to the millisecond, as SYSTEMTIME holds it.
struct DateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
  int dayOfWeek = 0;  // 0 Sunday .. 6 Saturday
  bool operator==(const DateTime&) const = default;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // A modal message box owned by the main window; Dismissed when it could not
  // be shown.
  virtual MessageAnswer ShowMessage(const MessageBoxSpec& box) = 0;
  // The open dialog, owned by the main window: the paths of the files
  // chosen (several may be), empty when the user cancels.
  virtual std::vector<std::string> ChooseFilesToOpen(const OpenFilesSpec& dialog) = 0;
  virtual void ShowTextWindow(const TextWindowSpec& window) = 0;
  // Lets the thread's pending window messages run once.
  virtual void ProcessPendingMessages() = 0;
  // The hourglass over the program's windows (true) or the default pointer.
  virtual void SetBusyCursor(bool busy) = 0;

  virtual StartResult ShellOpen(const ShellRequest& request) = 0;
  virtual StartResult StartProcess(const ProcessRequest& request) = 0;

  virtual HttpResponse HttpGet(const HttpRequest& request) = 0;

  // Asks the window to close (WM_CLOSE, posted): it closes once the command
  // that asked has returned, which ends the program for the main window.
  virtual void CloseWindow(WindowHandle window) = 0;

  // Writes the whole file or nothing: a temporary file beside the target,
  // moved over it only once complete. A failure leaves no file behind.
  virtual WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes) = 0;

  // UTF-8 text in the system's ANSI code page (CP_ACP): the bytes a web
  // address or a plain-text report carries for it, "é" the one byte 0xE9
  // under code page 1252. No best-fit substitutes: a character the code
  // page lacks becomes its default character "?" (never a look-alike: "ł"
  // is not "l") and clears `lossless`.
  virtual AnsiText ToAnsiCodePage(std::string_view utf8) = 0;

  // Replaces the clipboard's contents with the text (UTF-8, CR LF line
  // breaks), as Unicode text and as text in the ANSI code page, so that
  // programs reading either get it; false when the clipboard could not be
  // had (another program holds it open).
  virtual bool SetClipboardText(std::string_view text) = 0;

  // The clock: now as UTC and as local time under the local time-zone rules.
  virtual DateTime UtcNow() = 0;
  virtual DateTime LocalNow() = 0;
};

}  // namespace runvane::desktop
