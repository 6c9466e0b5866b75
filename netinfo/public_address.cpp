/*
 * Asks the web service for the machine's public IPv4 address. PublicAddressRequest builds the
 * request, Desktop::HttpGet sends it, and PublicAddressFromAnswer keeps the body only if
 * IsDottedQuad accepts it.
 */
#include "netinfo/public_address.h"

#include "common/text.h"
#include "web/update_check.h"

namespace runvane::netinfo {
namespace {

constexpr const char* kNoAddress = "0.0.0.0";

bool IsDottedQuad(std::string_view text) {
  int pieces = 0;
  while (true) {
    std::size_t digits = 0;
    int value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
      value = value * 10 + (text[digits] - '0');
      // A fourth digit fails at once, before the 255 test is reached.
      if (++digits > 3) return false;
    }
    if (digits == 0 || value > 255) return false;
    ++pieces;
    text.remove_prefix(digits);
    if (text.empty()) return pieces == 4;
    // A dot after the fourth number fails, so "1.2.3.4.5" is rejected.
    if (text.front() != '.' || pieces == 4) return false;
    text.remove_prefix(1);
  }
}

}  // namespace

desktop::HttpRequest PublicAddressRequest(const web::WebAddresses& addresses) {
  return web::ServiceRequest(addresses, "?pubip");
}

std::string PublicAddressFromAnswer(const desktop::HttpResponse& response) {
  if (!response.completed || response.status != 200) return kNoAddress;
  std::string text = TrimSpaces(response.body);
  text = ReplaceAll(text, "\r\n", "");
  text = ReplaceAll(text, "\n", "");
  text = TrimSpaces(text);
  return IsDottedQuad(text) ? text : kNoAddress;
}

std::string GetPublicAddress(desktop::Desktop& desktop, const web::WebAddresses& addresses) {
  return PublicAddressFromAnswer(desktop.HttpGet(PublicAddressRequest(addresses)));
}

}  // namespace runvane::netinfo
