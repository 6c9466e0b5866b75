// A desktop that records every call as one line of text and answers from its
// settings. The log may be shared with another fake (the power platform's),
// so that a test sees the calls of both in the order they were made.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "desktop/code_page.h"
#include "desktop/desktop.h"

namespace runvane::desktop {

class FakeDesktop : public Desktop {
 public:
  FakeDesktop() : calls(ownLog_) {}
  explicit FakeDesktop(std::vector<std::string>& sharedLog) : calls(sharedLog) {}

  // Settings.
  MessageAnswer answer = MessageAnswer::Ok;
  StartResult shellResult{true, 42, {}};
  StartResult startResult{true, 0, {}};
  // Answers each GET; by default nothing answers (a refused connection).
  std::function<HttpResponse(const HttpRequest&)> http = [](const HttpRequest&) { return HttpResponse{}; };
  // Another system ANSI code page than `codePage` (Shift JIS, say): the
  // bytes for a text. Unset: the portable encoder for `codePage`.
  std::function<std::string(std::string_view)> ansi;
  WriteResult writeResult{true, {}};
  bool clipboardResult = true;
  std::vector<std::string> chosenFiles;  // what the open dialog answers
  DateTime utcNow{2026, 12, 13, 9, 30, 15, 250, 0};
  DateTime localNow{2026, 12, 13, 10, 30, 15, 250, 0};
  // The machine's ANSI code page, as the portable encoder knows it.
  unsigned codePage = 1252;

  // What was asked.
  std::vector<std::string>& calls;
  std::vector<MessageBoxSpec> boxes;
  std::vector<OpenFilesSpec> openDialogs;
  std::vector<TextWindowSpec> textWindows;
  std::vector<ShellRequest> shellRequests;
  std::vector<ProcessRequest> processRequests;
  std::vector<HttpRequest> httpRequests;
  std::map<std::string, std::string> files;  // written completely, by path
  std::vector<std::string> clipboard;        // each text put there, in order

  MessageAnswer ShowMessage(const MessageBoxSpec& box) override {
    calls.push_back("MessageBox(" + box.title + ")");
    boxes.push_back(box);
    return answer;
  }
  std::vector<std::string> ChooseFilesToOpen(const OpenFilesSpec& dialog) override {
    calls.push_back("OpenDialog(" + dialog.title + ")");
    openDialogs.push_back(dialog);
    return chosenFiles;
  }
  void ShowTextWindow(const TextWindowSpec& window) override {
    calls.push_back("TextWindow(" + window.title + ")");
    textWindows.push_back(window);
  }
  void ProcessPendingMessages() override { calls.push_back("ProcessPendingMessages"); }
  void SetBusyCursor(bool busy) override { calls.push_back(busy ? "BusyCursor(on)" : "BusyCursor(off)"); }
  StartResult ShellOpen(const ShellRequest& r) override {
    calls.push_back("ShellExecute(" + r.verb + ", " + r.file + ", " + r.parameters + ", " + r.directory + ", " +
                    std::to_string(r.show) + ")");
    shellRequests.push_back(r);
    return shellResult;
  }
  StartResult StartProcess(const ProcessRequest& r) override {
    calls.push_back("CreateProcess(" + r.commandLine + ", " + r.directory + ", " + std::to_string(r.show) + ")");
    processRequests.push_back(r);
    return startResult;
  }
  HttpResponse HttpGet(const HttpRequest& r) override {
    calls.push_back("HttpGet(" + r.url + ")");
    httpRequests.push_back(r);
    return http(r);
  }
  void CloseWindow(WindowHandle window) override { calls.push_back("CloseWindow(" + std::to_string(window) + ")"); }
  WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes) override {
    calls.push_back("WriteFile(" + path + ")");
    if (writeResult.ok) files[path] = bytes;
    return writeResult;
  }
  AnsiText ToAnsiCodePage(std::string_view utf8) override {
    if (ansi) return {ansi(utf8), true};
    return EncodeForCodePage(utf8, codePage);
  }
  bool SetClipboardText(std::string_view text) override {
    calls.push_back("SetClipboard(" + std::to_string(text.size()) + " bytes)");
    if (clipboardResult) clipboard.emplace_back(text);
    return clipboardResult;
  }
  DateTime UtcNow() override { return utcNow; }
  DateTime LocalNow() override { return localNow; }

 private:
  std::vector<std::string> ownLog_;
};

}  // namespace runvane::desktop
