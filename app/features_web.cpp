// The Help menu's web commands, the list search and the update check: the
// window's context handed to web/ with the addresses this build holds.
#include "app/features.h"
#include "web/update_check.h"
#include "web/web_addresses.h"
#include "web/web_links.h"

namespace runvane::features {

void OpenHelpLink(CommandContext& c, const std::string& section, int index) {
  web::OpenHelpLink(c.desktop, web::BuiltInAddresses(), section, index);
}

void VisitOurWebsite(CommandContext& c) { web::VisitOurWebsite(c.desktop, web::BuiltInAddresses()); }

void CheckForUpdates(CommandContext& c, bool reportUpToDate) {
  web::CheckForUpdates(c.desktop, web::BuiltInAddresses(), c.window, reportUpToDate);
}

void ShowAbout(CommandContext& c) { web::ShowAbout(c.desktop); }

void WebSearch(CommandContext& c, const std::string& text) { web::WebSearch(c.desktop, web::BuiltInAddresses(), text); }

}  // namespace runvane::features
