// "Public IP Address": the machine's IPv4 address as the web service sees
// it, asked with the service address and "?pubip".
#pragma once

#include <string>

#include "desktop/desktop.h"
#include "web/web_addresses.h"

namespace runvane::netinfo {

// The request: "?pubip" after the service address, bounded like the update
// check's, so a service that accepts and never answers is given up on
// within the four phases together (12 s).
desktop::HttpRequest PublicAddressRequest(const web::WebAddresses& addresses);

// The address in an answer: status 200 and a body that, with blanks at both
// ends, every CR LF and then every LF removed, is four numbers 0..255 of one
// to three digits joined by dots. Anything else (an HTML page a proxy sends
// with status 200, "203.0.113", "256.1.1.1", an IPv6 address, no answer at
// all) gives "0.0.0.0".
std::string PublicAddressFromAnswer(const desktop::HttpResponse& response);

// One request; "0.0.0.0" on every failure.
std::string GetPublicAddress(desktop::Desktop& desktop, const web::WebAddresses& addresses);

}  // namespace runvane::netinfo
