// The Help menu's web links, Visit Our Website, the list search and the
// About box. Every address opens in the user's browser through the shell;
// nothing waits for the browser.
#pragma once

#include <string>

#include "desktop/desktop.h"
#include "web/web_addresses.h"

namespace runvane::web {

// The service address with the pair appended: for "odbc" and 2,
// "https://www.runvane.example/service/?section=odbc&index=2".
std::string HelpLinkAddress(const WebAddresses& addresses, const std::string& section, int index);

// Opens the help link of a submenu item ("odbc", 7 for ODBC > Downloads
// (SQLite)) with the verb "open". A failing shell call shows nothing; an
// error raised while building or opening it shows "Unable to open link...".
void OpenHelpLink(desktop::Desktop& desktop, const WebAddresses& addresses, const std::string& section, int index);

// Opens a target with the shell's default verb; a show mode outside 0..6
// becomes 1 (normal). The result is not examined.
void OpenDocument(desktop::Desktop& desktop, const std::string& target, int show);

// Help > Visit Our Website: the home page, maximised (show mode 3).
void VisitOurWebsite(desktop::Desktop& desktop, const WebAddresses& addresses);

// The search address for a list line, or empty when the line holds only
// blanks: " .NET Framework 4.8" gives "...search?q=+.NET+Framework+4.8" (the
// blanks at the ends are kept and encoded).
std::string SearchAddressFor(desktop::Desktop& desktop, const WebAddresses& addresses, const std::string& text);

// A left double-click on a list line: opens its search address, if any.
void WebSearch(desktop::Desktop& desktop, const WebAddresses& addresses, const std::string& text);

// Help > About...: the box with the version and what the program scans for.
desktop::MessageBoxSpec AboutBox();
void ShowAbout(desktop::Desktop& desktop);

}  // namespace runvane::web
