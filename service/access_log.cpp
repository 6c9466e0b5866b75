#include "service/access_log.h"

#include <cstdio>

namespace runvane::service {
namespace {

std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string AccessLogLine(std::time_t when, std::string_view remoteAddress, std::string_view method,
                          std::string_view target, int status) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string(stamp) + " " + Printable(remoteAddress) + " " + Printable(method) + " " + Printable(target) + " " +
         std::to_string(status) + "\n";
}

}  // namespace runvane::service
