// The operations behind the main window's menu commands, the list
// double-click and the update timer. Each gets the command's context.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/menu_model.h"
#include "commands/command_context.h"
#include "sysinfo/info_commands.h"

namespace runvane::features {

// ShowHwInfo and ShowOsInfo: sysinfo/info_commands.h.
// Network menu item `index`: netinfo/network_commands.h.
void NetworkMenuCommand(CommandContext& c, int index);
// File > Export As > item `formatIndex` (0 .txt ... 4 .htm).
void ExportReport(CommandContext& c, int formatIndex);
// File > Check a Program...: the open dialog for programs and DLLs, then
// the verdict on the files chosen.
void ChooseProgramsToCheck(CommandContext& c);
// Which runtimes the programs at the paths (files, or folders: their .exe
// files) need and whether this machine holds them, in a text window: what
// is missing first, with the download page of its family.
void CheckPrograms(CommandContext& c, const std::vector<std::string>& paths);
void OpenHelpLink(CommandContext& c, const std::string& section, int index);
void VisitOurWebsite(CommandContext& c);
// Called by Help > Check for Updates (true) and once by the update timer (false).
void CheckForUpdates(CommandContext& c, bool reportUpToDate);
void ShowAbout(CommandContext& c);
// A left double-click on a list, with that list's selected line.
void WebSearch(CommandContext& c, const std::string& text);

// The list commands (Ctrl+C and the lists' context menu), with the line
// they act on: nothing happens for the empty text (no line selected).
// The line as it stands, without a line break.
void CopyLine(CommandContext& c, const std::string& line);
// The four lists as runvane-scan prints them, with CR LF line breaks.
void CopyAllLists(CommandContext& c);
// A box titled "Where Does This Come From?": the line, an empty line, then
// the evidence lines runvane-scan --explain prints under it.
void ShowLineEvidence(CommandContext& c, std::size_t listIndex, const std::string& line);

// Runs the feature a menu command asks for. Rescan and Exit are the
// window's own and do nothing here; so does MenuAction::None.
void RunMenuCommand(const MenuCommand& command, CommandContext& c);

}  // namespace runvane::features
