// Commands whose features are not built yet: the menu items are there and
// reach these points with their index, and nothing happens.
#include "app/features.h"

namespace runvane::features {

void ShowHwInfo() {}
void ShowOsInfo() {}
void NetworkMenuCommand(int) {}
void ControlPanelMenuCommand(int, const StartupCaps&) {}
void ToolsMenuCommand(int) {}
void ExportReport(int, const ScanLists&) {}
void OpenHelpLink(const std::string&, int) {}
void VisitOurWebsite() {}
void CheckForUpdates(bool) {}
void ShowAbout() {}
void WebSearch(const std::string&) {}

}  // namespace runvane::features
