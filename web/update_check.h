// The update check: asks the service for the latest released version,
// compares it with the program's own and offers the download page when a
// newer one exists. Runs once from the window's timer (ten seconds after
// start, silent when up to date) and from Help > Check for Updates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desktop/desktop.h"
#include "web/web_addresses.h"

namespace runvane::web {

// A request to the service: its address with `query` ("?ver", "?pubip"),
// each phase bounded by 3 s.
desktop::HttpRequest ServiceRequest(const WebAddresses& addresses, std::string_view query);

// The request: the service address with "?ver", each phase bounded by 3 s.
// The receive bound also ends the wait for a server that accepts and never
// answers, so that no check blocks the window for more than the four
// phases together (12 s).
desktop::HttpRequest VersionRequest(const WebAddresses& addresses);

// The version in an answer, or nothing when the answer is not one: status
// 200 and a body that, with blanks at both ends removed, every CR LF and
// then every LF removed, and blanks removed again, is digit "." digit "."
// digit. "2.5.1\r\n" gives "2.5.1"; "2.10.0", "abcde", "2.5" and "2.5.1\r"
// give nothing.
std::optional<std::string> VersionFromAnswer(const desktop::HttpResponse& response);

// One request to the service; nothing when no valid version came back
// (refused, timed out, another status, another body).
std::optional<std::string> FetchLatestVersion(desktop::Desktop& desktop, const WebAddresses& addresses);

// True when `latest` is a later version than `current`, number by number:
// "2.5.1" is later than "2.5.0"; "2.4.9" is not. Texts that are not three
// numbers separated by dots are never later.
bool IsNewerVersion(const std::string& latest, const std::string& current);

// The whole check. `window` is the main window: accepting the offer opens
// the download page and closes it, which ends the program. The up-to-date
// box shows only when `reportUpToDate` (the menu command); a failed check
// shows its box in both cases.
void CheckForUpdates(desktop::Desktop& desktop, const WebAddresses& addresses, desktop::WindowHandle window,
                     bool reportUpToDate);

}  // namespace runvane::web
