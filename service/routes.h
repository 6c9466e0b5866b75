// What the service answers, decided without sockets: the request's query
// and the caller's address in, status, body and redirect target out.
//
//   ?ver                 200, the latest version ("2.5.1")
//   ?pubip               200, the caller's IPv4 address ("203.0.113.7")
//   ?section=S&index=N   302 to the page of that pair
//   anything else        404 with a short reason
//
// The path is not looked at: the service answers at whatever address the
// program is configured with.
#pragma once

#include <string>
#include <string_view>

#include "service/service_config.h"

namespace runvane::service {

struct Reply {
  int status = 404;
  std::string body;      // plain text
  std::string location;  // set for 302 only
};

// The raw query of a request target: "/x?ver" gives "ver", "/x" gives "".
std::string_view QueryOf(std::string_view target);

// The caller as dotted IPv4: "203.0.113.7" stays, an IPv6-mapped
// "::ffff:203.0.113.7" gives "203.0.113.7", a plain IPv6 address gives "".
std::string CallerIpv4(std::string_view remoteAddress);

// `query` is taken as sent: keys and values are compared undecoded, since
// the program only ever sends plain ASCII names and digits.
Reply Route(const ServiceConfig& config, std::string_view query, std::string_view remoteAddress);

}  // namespace runvane::service
