// The request log line: UTC time, caller, method, target, status, and
// nothing in the target that could break the line.
#include "service/access_log.h"

#include <gtest/gtest.h>

namespace runvane::service {
namespace {

struct LogCase {
  const char* why;
  std::time_t when;
  const char* remote;
  const char* target;
  int status;
  const char* line;
};

TEST(AccessLogLine, OneLinePerRequest) {
  const LogCase cases[] = {
      {"version query", 0, "127.0.0.1", "/?ver", 200, "1970-01-01T00:00:00Z 127.0.0.1 GET /?ver 200\n"},
      {"redirect", 1740821400, "::ffff:203.0.113.7", "/?section=odbc&index=2", 302,
       "2025-03-01T09:30:00Z ::ffff:203.0.113.7 GET /?section=odbc&index=2 302\n"},
      {"line break in target", 0, "127.0.0.1", "/?a\r\nb", 404,
       "1970-01-01T00:00:00Z 127.0.0.1 GET /?a\\x0D\\x0Ab 404\n"},
      {"backslash kept apart from escapes", 0, "127.0.0.1", "/\\x0A", 404,
       "1970-01-01T00:00:00Z 127.0.0.1 GET /\\x5Cx0A 404\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(AccessLogLine(c.when, c.remote, "GET", c.target, c.status), c.line) << c.why;
}

}  // namespace
}  // namespace runvane::service
