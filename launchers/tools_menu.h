// The Tools menu: nine system programs handed to the shell, picked by the
// Windows version. A 32-bit process on 64-bit Windows reaches the native
// System Configuration and System Restore through the Windows folder's
// SysNative alias; System32 would give it the 32-bit copies or none.
#pragma once

#include <string>

#include "commands/command_context.h"
#include "desktop/desktop.h"
#include "platform/machine.h"

namespace runvane::launchers {

inline constexpr int kToolCount = 9;

// The item's caption in the window layout: "Command Prompt" for 0.
// Null outside 0..8.
const char* ToolCaption(int index);

// What LaunchTool starts: "cmd.exe" in "C:\", or "msconfig.exe" through the
// native system folder.
struct ToolRequest {
  std::string program;        // a bare name the shell searches, or a full path
  std::string workingFolder;  // blank: none is passed
  bool useNativeSystemFolder = false;
  bool operator==(const ToolRequest&) const = default;
};

// What a Tools item does on a machine: start a program, show the Windows
// 2000 notice (System Configuration), or nothing (an index outside 0..8).
struct ToolChoice {
  enum class Kind { Nothing, Start, Notice } kind = Kind::Nothing;
  ToolRequest request;  // for Start
};
ToolChoice ChooseTool(const platform::Machine& m, int index);

inline constexpr const char* kMsconfigNotice =
    "'msconfig' is not supported on Windows 2000.\r\n\r\nThis feature requires Windows XP or newer.";

// Shell "open" of the program (under the native system folder when asked),
// no parameters, shown normally. The shell's answer is not looked at: a tool
// that cannot start shows only what the shell shows on its own.
void LaunchTool(const platform::Machine& m, desktop::Desktop& d, const ToolRequest& request);

// Tools > item `index`.
void ToolsMenuCommand(CommandContext& c, int index);

}  // namespace runvane::launchers
