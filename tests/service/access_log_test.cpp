// The request log line: UTC time, caller, method, target, status and body
// bytes, and nothing in the target that could break the line.
#include "service/access_log.h"

#include <gtest/gtest.h>

namespace runvane::service {
namespace {

// One expected line: `why` labels the case in a failure message, and `line` is the exact text
// AccessLogLine must return, newline included.
struct LogCase {
  const char* why;
  LogEntry entry;
  const char* line;
};

// CR and LF become \x0D and \x0A, and a backslash becomes \x5C so a literal "\x0A" in a target
// cannot pass for an escape. Bytes that are not valid UTF-8 are escaped while valid sequences
// stay, an empty method or target is logged as "-", and time 0 prints as the epoch.
TEST(AccessLogLine, OneLinePerRequest) {
  const LogCase cases[] = {
      {"version query", {0, "127.0.0.1", "GET", "/?ver", 200, 5}, "1970-01-01T00:00:00Z 127.0.0.1 GET /?ver 200 5\n"},
      {"redirect",
       {1740821400, "::ffff:203.0.113.7", "GET", "/?section=odbc&index=2", 302, 39},
       "2025-03-01T09:30:00Z ::ffff:203.0.113.7 GET /?section=odbc&index=2 302 39\n"},
      {"line break in target",
       {0, "127.0.0.1", "GET", "/?a\r\nb", 404, 14},
       "1970-01-01T00:00:00Z 127.0.0.1 GET /?a\\x0D\\x0Ab 404 14\n"},
      {"backslash kept apart from escapes",
       {0, "127.0.0.1", "GET", "/\\x0A", 404, 14},
       "1970-01-01T00:00:00Z 127.0.0.1 GET /\\x5Cx0A 404 14\n"},
      {"bytes that are not UTF-8, beside UTF-8 that is",
       {0, "127.0.0.1", "GET", "/?q=\xFF\xC3\xA9\xC3", 404, 14},
       "1970-01-01T00:00:00Z 127.0.0.1 GET /?q=\\xFF\xC3\xA9\\xC3 404 14\n"},
      {"a refused connection: no method, no target",
       {0, "198.51.100.9", "", "", 503, 20},
       "1970-01-01T00:00:00Z 198.51.100.9 - - 503 20\n"},
      {"a method with an escape",
       {0, "127.0.0.1", "G\x1B[2J", "/", 400, 12},
       "1970-01-01T00:00:00Z 127.0.0.1 G\\x1B[2J / 400 12\n"},
  };
  // EXPECT keeps checking after a failure, and `why` tells which case broke.
  for (const auto& c : cases) EXPECT_EQ(AccessLogLine(c.entry), c.line) << c.why;
}

}  // namespace
}  // namespace runvane::service
