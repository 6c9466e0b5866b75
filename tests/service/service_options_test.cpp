// runvane-service's command line: where to listen, which file to read, and
// a one-line error for anything else.
#include "service/service_options.h"

#include <gtest/gtest.h>

namespace runvane::service {
namespace {

// One accepted command line and the options it must yield.
struct GoodCase {
  std::vector<std::string_view> args;
  const char* host;
  int port;
  const char* config;
  bool help;
  bool version;
};

TEST(ParseOptions, ListenConfigHelpAndVersion) {
  const GoodCase cases[] = {
      {{}, "127.0.0.1", 8080, "service/pages.conf", false, false},
      {{"--listen", "0.0.0.0:80"}, "0.0.0.0", 80, "service/pages.conf", false, false},
      {{"--listen", "127.0.0.1:0"}, "127.0.0.1", 0, "service/pages.conf", false, false},
      {{"--listen", "[::]:65535"}, "::", 65535, "service/pages.conf", false, false},
      {{"--listen", "localhost:8081", "--config", "/etc/pages.conf"},
       "localhost",
       8081,
       "/etc/pages.conf",
       false,
       false},
      {{"--help"}, "127.0.0.1", 8080, "service/pages.conf", true, false},
      {{"-h"}, "127.0.0.1", 8080, "service/pages.conf", true, false},
      {{"--version"}, "127.0.0.1", 8080, "service/pages.conf", false, true},
  };
  for (const auto& c : cases) {
    const auto result = ParseOptions(c.args);
    // The last argument labels a failure, or "(none)" for an empty line.
    const std::string label = c.args.empty() ? "(none)" : std::string(c.args.back());
    ASSERT_TRUE(result.ok) << label << ": " << result.error;
    EXPECT_EQ(result.options.host, c.host) << label;
    EXPECT_EQ(result.options.port, c.port) << label;
    EXPECT_EQ(result.options.config, c.config) << label;
    EXPECT_EQ(result.options.help, c.help) << label;
    EXPECT_EQ(result.options.version, c.version) << label;
  }
}

struct BadCase {
  std::vector<std::string_view> args;
  const char* error;
};

// A bare argument such as 8080 counts as an unknown option. A flag at the end with no value fails.
// The port must be present and from 0 to 65535, the host must not be empty, and IPv6 without
// brackets is refused.
TEST(ParseOptions, BadOptionsGiveOneLine) {
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (try --help)"},
      {{"8080"}, "unknown option '8080' (try --help)"},
      {{"--listen"}, "--listen needs a value (try --help)"},
      {{"--config"}, "--config needs a value (try --help)"},
      {{"--listen", "127.0.0.1"}, "--listen wants HOST:PORT with a port from 0 to 65535, not '127.0.0.1'"},
      {{"--listen", "127.0.0.1:65536"}, "--listen wants HOST:PORT with a port from 0 to 65535, not '127.0.0.1:65536'"},
      {{"--listen", "127.0.0.1:-1"}, "--listen wants HOST:PORT with a port from 0 to 65535, not '127.0.0.1:-1'"},
      {{"--listen", ":8080"}, "--listen wants HOST:PORT with a port from 0 to 65535, not ':8080'"},
      {{"--listen", "::1:8080"}, "--listen wants HOST:PORT with a port from 0 to 65535, not '::1:8080'"},
  };
  for (const auto& c : cases) {
    const auto result = ParseOptions(c.args);
    // The expected message is streamed as the label, since these rows carry no separate name.
    EXPECT_FALSE(result.ok) << c.error;
    EXPECT_EQ(result.error, c.error);
  }
}

}  // namespace
}  // namespace runvane::service
