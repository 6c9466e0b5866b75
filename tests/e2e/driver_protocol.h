// What runvane-driver.exe and the host tool runvane-e2e-facts share, so that
// what the driver prints of runvane.exe and what the scripts expect of it
// are written the same way: box lines and the names of menu commands.
#pragma once

#include <string>
#include <string_view>

#include "app/window_ids.h"

namespace runvane::e2e {

// Line breaks and tabs made visible, so that a whole box text is one line:
// "a\r\n\tb" -> "a\\r\\n\\tb".
inline std::string Visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

// A message box as three lines: its title, its text (Visible) and its
// buttons left to right, the default one marked with '*': "Yes No*".
inline std::string BoxLines(std::string_view title, std::string_view text, std::string_view buttons) {
  return "box-title: " + std::string(title) + "\nbox-text: " + Visible(text) + "\nbox-buttons: " + std::string(buttons);
}

// The item of a menu by its index: "tools:4" is the fifth Tools item.
inline int MenuItemCommand(std::string_view name, std::string_view prefix, MenuGroup group) {
  if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size()) return 0;
  int index = 0;
  for (const char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return 0;
    index = index * 10 + (c - '0');
  }
  return CommandId(group, index);
}

// The menu commands the driver posts by name (command:NAME): rescan, exit,
// check-program, restart, hwinfo, osinfo, tools:N and cpanel:N; 0 for others.
inline int NamedCommand(std::string_view name) {
  if (name == "rescan") return kCmdRescan;
  if (name == "exit") return kCmdExit;
  if (name == "check-program") return kCmdCheckProgram;
  if (name == "restart") return kCmdPowerRestart;
  if (name == "hwinfo") return kCmdHwInfo;
  if (name == "osinfo") return kCmdOsInfo;
  if (const int id = MenuItemCommand(name, "tools:", MenuGroup::Tools)) return id;
  return MenuItemCommand(name, "cpanel:", MenuGroup::ControlPanel);
}

}  // namespace runvane::e2e
