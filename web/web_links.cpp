/*
 * Builds the addresses behind the Help links, the home page and the list search, and hands each to
 * the shell through Desktop::ShellOpen. Stored addresses are unscrambled just before use. The
 * search address is plain, and the list line is URL-encoded after it through the desktop's ANSI
 * code page converter. Help links and searches open with the verb "open"; the home page opens with
 * the default verb in a maximised window.
 */
#include "web/web_links.h"

#include <exception>

#include "common/text.h"
#include "web/app_version.h"
#include "web/scramble.h"
#include "web/url_encode.h"

namespace runvane::web {
namespace {

using desktop::MessageBoxSpec;
using desktop::MessageButtons;
using desktop::MessageIcon;

// ShellExecute's show modes go from SW_HIDE (0) to SW_SHOWNA (8); a link
// opens with one of 0..6.
constexpr int kShowMaximized = 3;
// Modes 7 and 8 are also treated as out of range and fall back to normal.
constexpr int kLastShowMode = 6;

void OpenWithVerbOpen(desktop::Desktop& desktop, const std::string& address) {
  desktop::ShellRequest request;
  request.verb = "open";
  request.file = address;
  request.show = desktop::kShowNormal;
  desktop.ShellOpen(request);
}

}  // namespace

std::string HelpLinkAddress(const WebAddresses& addresses, const std::string& section, int index) {
  // The section is appended unencoded; the index goes in as decimal, and a negative one keeps its
  // minus sign.
  return Unscramble(addresses.storedService) + "?section=" + section + "&index=" + std::to_string(index);
}

void OpenHelpLink(desktop::Desktop& desktop, const WebAddresses& addresses, const std::string& section, int index) {
  // Only a C++ exception reaches the catch; a shell call that fails without throwing passes
  // silently.
  try {
    OpenWithVerbOpen(desktop, HelpLinkAddress(addresses, section, index));
  } catch (const std::exception&) {
    desktop.ShowMessage(MessageBoxSpec{"Runvane", "Unable to open link. Please check your internet connection.",
                                       MessageIcon::Exclamation, MessageButtons::Ok});
  }
}

void OpenDocument(desktop::Desktop& desktop, const std::string& target, int show) {
  desktop::ShellRequest request;
  request.verb = "";  // the shell's default verb
  request.file = target;
  // Example: -1 or 7 opens normal, and 3 opens maximised.
  request.show = show < 0 || show > kLastShowMode ? desktop::kShowNormal : show;
  desktop.ShellOpen(request);
}

void VisitOurWebsite(desktop::Desktop& desktop, const WebAddresses& addresses) {
  OpenDocument(desktop, Unscramble(addresses.storedHomePage), kShowMaximized);
}

std::string SearchAddressFor(desktop::Desktop& desktop, const WebAddresses& addresses, const std::string& text) {
  // A line of blanks gives an empty address, which WebSearch takes as nothing to open; any other
  // line is encoded untrimmed.
  if (TrimSpaces(text).empty()) return {};
  // The lambda holds the desktop by reference and is called only inside this UrlEncode call, once
  // per non-ASCII character.
  return addresses.search +
         UrlEncode(text, [&desktop](std::string_view character) { return desktop.ToAnsiCodePage(character).bytes; });
}

void WebSearch(desktop::Desktop& desktop, const WebAddresses& addresses, const std::string& text) {
  const std::string address = SearchAddressFor(desktop, addresses, text);
  if (!address.empty()) OpenWithVerbOpen(desktop, address);
}

MessageBoxSpec AboutBox() {
  // Lines 5 to 9 start with two blanks and a bullet (U+2022).
  const std::string text = "Runvane v" + GetAppVersion() +
                           "\r\n"
                           "Runvane\r\n"
                           "\r\n"
                           "This utility scans for installed:\r\n"
                           "  \u2022 .NET Framework runtimes\r\n"
                           "  \u2022 VC++ Redistributables\r\n"
                           "  \u2022 ODBC Drivers/Connectors\r\n"
                           "  \u2022 Legacy Software and Components\r\n"
                           "  \u2022 and many more additional features...\r\n"
                           "\r\n"
                           "Useful for troubleshooting missing runtime\r\n"
                           "dependencies and application startup errors.\r\n"
                           "\r\n"
                           "Tip: Double-click any item to search Google";
  // Unlike the other boxes, which carry the program name, this one is titled "About...".
  return MessageBoxSpec{"About...", text, MessageIcon::Information, MessageButtons::Ok};
}

void ShowAbout(desktop::Desktop& desktop) { desktop.ShowMessage(AboutBox()); }

}  // namespace runvane::web
