/*
 * Runs the update check. A "?ver" request to the service, bounded per phase, returns a body that
 * is reduced to a strict digit.digit.digit version. That version is compared number by number with
 * the build's own, and the matching message box is shown. CheckForUpdates drives the path
 * FetchLatestVersion, then VersionFromAnswer, then OfferUpdate with IsNewerVersion; a missing or
 * malformed answer ends at ShowFailure instead. Addresses stay scrambled in WebAddresses and are
 * unscrambled only when a request or shell call is built.
 */
#include "web/update_check.h"

#include <array>

#include "common/text.h"
#include "web/app_version.h"
#include "web/scramble.h"

namespace runvane::web {
namespace {

using desktop::MessageAnswer;
using desktop::MessageBoxSpec;
using desktop::MessageButtons;
using desktop::MessageIcon;

// ServiceRequest uses this one value for all four phase bounds of every service request.
constexpr int kPhaseMs = 3000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "2.5.0" -> {2, 5, 0}; nothing for anything but three dot-separated runs of
// digits ("2.5", "2.5.x", "2..5").
std::optional<std::array<long, 3>> VersionNumbers(const std::string& text) {
  std::array<long, 3> numbers{};
  std::size_t i = 0;
  for (std::size_t part = 0; part < numbers.size(); ++part) {
    if (part > 0) {
      if (i >= text.size() || text[i] != '.') return std::nullopt;
      ++i;
    }
    // Each part takes at most nine digits, which stays below 10^9 and fits any long. A tenth digit
    // stops the loop, and the next check then rejects the text, as it rejects an empty run:
    // "1234567890.0.0" and "2..5" give nothing.
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i]) && i - start < 9) numbers[part] = numbers[part] * 10 + (text[i++] - '0');
    if (i == start || (i < text.size() && IsDigit(text[i]))) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return numbers;
}

void ShowFailure(desktop::Desktop& desktop) {
  desktop.ShowMessage(MessageBoxSpec{"Runvane",
                                     "Unable to Check for Updates!\r\n\r\n"
                                     "No internet connection detected or an external server error occurred.\r\n\r\n"
                                     "Please check your network connection and try again later.",
                                     MessageIcon::Exclamation, MessageButtons::Ok});
}

void OfferUpdate(desktop::Desktop& desktop, const WebAddresses& addresses, desktop::WindowHandle window,
                 const std::string& latest, bool reportUpToDate) {
  const std::string current = GetAppVersion();
  // Only a strictly later version offers the download; an equal, older or unparseable one falls
  // through to the up-to-date branch.
  if (IsNewerVersion(latest, current)) {
    const MessageAnswer answer = desktop.ShowMessage(MessageBoxSpec{
        "Runvane",
        "A new version of Runvane is available!\r\n\r\nCurrent version: " + current + "\r\nLatest version: " + latest +
            "\r\n\r\nWould you like to download the latest version now?",
        MessageIcon::Question, MessageButtons::YesNo});
    // Any answer but Yes leaves the program running, with nothing opened.
    if (answer != MessageAnswer::Yes) return;
    desktop::ShellRequest request;
    request.verb = "";  // the shell's default verb
    request.file = Unscramble(addresses.storedDownloadPage);
    request.show = desktop::kShowNormal;
    desktop.ShellOpen(request);  // a failure is not reported; the window closes all the same
    desktop.CloseWindow(window);
    return;
  }
  if (reportUpToDate) {
    desktop.ShowMessage(MessageBoxSpec{
        "Runvane", "You are running the latest version (" + current + ").\r\n\r\nNo update is available at this time.",
        MessageIcon::Information, MessageButtons::Ok});
  }
}

}  // namespace

desktop::HttpRequest VersionRequest(const WebAddresses& addresses) { return ServiceRequest(addresses, "?ver"); }

desktop::HttpRequest ServiceRequest(const WebAddresses& addresses, std::string_view query) {
  desktop::HttpRequest request;
  // The query is appended unencoded, so callers pass it ready-made.
  request.url = Unscramble(addresses.storedService) + std::string(query);
  request.resolveMs = kPhaseMs;
  request.connectMs = kPhaseMs;
  request.sendMs = kPhaseMs;
  request.receiveMs = kPhaseMs;
  return request;
}

std::optional<std::string> VersionFromAnswer(const desktop::HttpResponse& response) {
  // A request that did not complete, or any status but 200, is no answer, whatever its body holds.
  if (!response.completed || response.status != 200) return std::nullopt;
  std::string text = TrimSpaces(response.body);
  // CR LF goes first so that the LF pass cannot leave a CR behind; a CR without its LF stays and
  // makes the text too long for the check below.
  text = ReplaceAll(text, "\r\n", "");
  text = ReplaceAll(text, "\n", "");
  text = TrimSpaces(text);
  // Five characters, and a version: a five-letter word is no answer.
  if (text.size() != 5 || !IsDigit(text[0]) || text[1] != '.' || !IsDigit(text[2]) || text[3] != '.' ||
      !IsDigit(text[4])) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> FetchLatestVersion(desktop::Desktop& desktop, const WebAddresses& addresses) {
  return VersionFromAnswer(desktop.HttpGet(VersionRequest(addresses)));
}

bool IsNewerVersion(const std::string& latest, const std::string& current) {
  const auto l = VersionNumbers(latest);
  const auto c = VersionNumbers(current);
  // std::array compares element by element, so the first differing number decides: {2,5,1} >
  // {2,5,0}, and {2,4,9} < {2,5,0}. If either text does not parse, the result is false.
  return l && c && *l > *c;
}

void CheckForUpdates(desktop::Desktop& desktop, const WebAddresses& addresses, desktop::WindowHandle window,
                     bool reportUpToDate) {
  const std::optional<std::string> latest = FetchLatestVersion(desktop, addresses);
  // OfferUpdate runs only with a parsed version in hand; a failed fetch ends the check here.
  if (!latest) return ShowFailure(desktop);
  OfferUpdate(desktop, addresses, window, *latest, reportUpToDate);
}

}  // namespace runvane::web
