/*
 * Formats one access-log line: UTC time with a trailing Z, then address, method and target, each
 * through Printable or "-" when empty, then status, body size and a newline.
 */
#include "service/access_log.h"

#include "service/printable.h"

namespace runvane::service {
namespace {

std::string Field(std::string_view text) { return text.empty() ? "-" : Printable(text); }

}  // namespace

std::string AccessLogLine(const LogEntry& entry) {
  std::tm utc{};
  gmtime_r(&entry.when, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string(stamp) + " " + Field(entry.remoteAddress) + " " + Field(entry.method) + " " + Field(entry.target) +
         " " + std::to_string(entry.status) + " " + std::to_string(entry.bodyBytes) + "\n";
}

}  // namespace runvane::service
