// One line per answered request and per refused connection, on stderr:
//   2025-03-01T09:30:00Z 127.0.0.1 GET /?section=odbc&index=2 302 39
//   2025-03-01T09:30:04Z 198.51.100.9 - - 503 0
// time in UTC, the caller's address, the method and target as received ("-"
// where none arrived), the status and the bytes of the body sent.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace runvane::service {

struct LogEntry {
  std::time_t when = 0;
  std::string_view remoteAddress;
  std::string_view method;  // empty: none arrived
  std::string_view target;  // empty: none arrived
  int status = 0;
  std::size_t bodyBytes = 0;
};

// Method and target go through Printable (service/printable.h).
std::string AccessLogLine(const LogEntry& entry);

}  // namespace runvane::service
