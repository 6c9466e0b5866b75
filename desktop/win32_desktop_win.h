// The desktop on the running Windows: user32 message boxes and pump, shell32,
// CreateProcess, WinHTTP (looked up at run time: Windows 2000 before its
// third service pack has none) and the file system.
#pragma once

#include <windows.h>

#include <functional>

#include "desktop/desktop.h"

namespace runvane::desktop {

class Win32Desktop final : public Desktop {
 public:
  using MessagePreview = std::function<bool(const MSG&)>;

  // `owner` owns the message boxes (null: none).
  explicit Win32Desktop(HWND owner = nullptr) : owner_(owner) {}
  void SetOwner(HWND owner) { owner_ = owner; }
  HWND Owner() const { return owner_; }
  // Messages the preview claims (true) are not dispatched while pending
  // messages are processed: the window's key preview.
  void SetMessagePreview(MessagePreview preview) { preview_ = std::move(preview); }

  MessageAnswer ShowMessage(const MessageBoxSpec& box) override;
  std::vector<std::string> ChooseFilesToOpen(const OpenFilesSpec& dialog) override;  // desktop/open_dialog_win.cpp
  void ShowTextWindow(const TextWindowSpec& window) override;                        // desktop/text_window_win.cpp
  void ProcessPendingMessages() override;
  void SetBusyCursor(bool busy) override;
  StartResult ShellOpen(const ShellRequest& request) override;
  StartResult StartProcess(const ProcessRequest& request) override;
  HttpResponse HttpGet(const HttpRequest& request) override;
  void CloseWindow(WindowHandle window) override;
  WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes) override;
  AnsiText ToAnsiCodePage(std::string_view utf8) override;
  bool SetClipboardText(std::string_view text) override;  // desktop/clipboard_win.cpp
  DateTime UtcNow() override;
  DateTime LocalNow() override;

 private:
  HWND owner_;
  MessagePreview preview_;
};

// Lets the thread's pending window messages run once; the preview may claim
// messages so that they are not dispatched.
void PumpPendingMessages(const Win32Desktop::MessagePreview& preview = {});

// A modal message box with the owner given; the flags follow what the box
// describes (icon, buttons, default button).
MessageAnswer ShowMessageBox(HWND owner, const MessageBoxSpec& box);

}  // namespace runvane::desktop
