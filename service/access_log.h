// One line per request on stderr:
//   2025-03-01T09:30:00Z 127.0.0.1 GET /?section=odbc&index=2 302
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace runvane::service {

// Time in UTC. Control characters and backslashes are written as \xHH so
// that a crafted request cannot start a line of its own.
std::string AccessLogLine(std::time_t when, std::string_view remoteAddress, std::string_view method,
                          std::string_view target, int status);

}  // namespace runvane::service
