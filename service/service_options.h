// The command line of runvane-service.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runvane::service {

// Printed for --help. The defaults it names match the initializers of Options below, so a change
// to one needs the other.
inline constexpr const char* kUsage =
    "usage: runvane-service [--listen HOST:PORT] [--config FILE]\n"
    "  --listen HOST:PORT  address to serve on (default 127.0.0.1:8080); an IPv6\n"
    "                      host goes in brackets ([::]:8080); port 0 takes a free\n"
    "                      port. The address served is printed on stdout.\n"
    "  --config FILE       version, help-link pages and limits (default\n"
    "                      service/pages.conf)\n"
    "  --help              this text\n"
    "  --version           the program's name and version\n";

// Filled by ParseOptions; each field keeps its initializer when its option is not given.
struct Options {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string config = "service/pages.conf";
  bool help = false;
  bool version = false;
};

// When ok is false, error holds the message, and options may still hold values parsed before the
// failing argument.
struct OptionsResult {
  bool ok = false;
  Options options;
  std::string error;  // one line, when not ok
};

// The arguments after the program name.
OptionsResult ParseOptions(const std::vector<std::string_view>& args);

}  // namespace runvane::service
