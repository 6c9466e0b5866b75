// The operations the main window calls for its menu commands, the list
// double-click and the update timer, each with the clicked item's index.
// Those not built yet are defined in app/features_not_yet_built.cpp and do
// nothing at all.
#pragma once

#include <string>

#include "app/result_list.h"
#include "app/startup_caps.h"

namespace runvane::features {

void ShowHwInfo();
void ShowOsInfo();
void NetworkMenuCommand(int index);
void ControlPanelMenuCommand(int index, const StartupCaps& caps);
void ToolsMenuCommand(int index);
// File > Export As > item `formatIndex` (0 .txt ... 4 .htm).
void ExportReport(int formatIndex, const ScanLists& lists);
void OpenHelpLink(const std::string& section, int index);
void VisitOurWebsite();
// Called by Help > Check for Updates (true) and once by the update timer (false).
void CheckForUpdates(bool reportUpToDate);
void ShowAbout();
// A left double-click on a list, with that list's selected line.
void WebSearch(const std::string& text);

}  // namespace runvane::features
