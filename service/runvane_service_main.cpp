// runvane-service: the web service the program asks for the latest
// version and its public address, and that sends the help links on to
// their pages. See service/routes.h for the queries and
// service/http_server.h for how it serves.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "service/http_server.h"
#include "service/service_config.h"
#include "service/service_options.h"
#include "web/app_version.h"

namespace {

using namespace runvane::service;

// A start that cannot go on: one line on stderr, and the status 2 that
// main returns for it.
int PrintErrorExit2(const std::string& message) {
  std::fprintf(stderr, "runvane-service: %s\n", message.c_str());
  return 2;
}

// "::1" is written "[::1]" so that the port after it reads unambiguously.
std::string HostPort(const std::string& host, int port) {
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

// Each connection holds a file descriptor: the soft limit (1,024 under
// systemd's default) is raised toward max_connections as far as the hard
// limit allows, and a shortfall is said once at start.
void RaiseOpenFileLimit(int maxConnections) {
  constexpr rlim_t kSpare = 64;  // the listener, stdio, the configuration, a few in passing
  const rlim_t wanted = static_cast<rlim_t>(maxConnections) + kSpare;
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= wanted) return;
  files.rlim_cur = files.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, files.rlim_max);
  setrlimit(RLIMIT_NOFILE, &files);
  getrlimit(RLIMIT_NOFILE, &files);
  if (files.rlim_cur < wanted) {
    std::fprintf(stderr,
                 "runvane-service: the open-file limit %llu holds fewer than max_connections %d; "
                 "callers past it wait to be accepted\n",
                 static_cast<unsigned long long>(files.rlim_cur), maxConnections);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const OptionsResult parsed = ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
  if (!parsed.ok) return PrintErrorExit2(parsed.error);
  const Options& options = parsed.options;
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("runvane-service %s\n", runvane::web::GetAppVersion().c_str());
    return 0;
  }
  const ConfigResult loaded = LoadConfig(options.config);
  if (!loaded.ok) return PrintErrorExit2(loaded.error);
  const ServiceConfig& config = loaded.config;
  RaiseOpenFileLimit(config.limits.max_connections);

  HttpServer server(config);
  std::string why;
  if (!server.Listen(options.host, options.port, why)) {
    std::fprintf(stderr, "runvane-service: cannot listen on %s: %s\n", HostPort(options.host, options.port).c_str(),
                 why.c_str());
    return 1;
  }
  std::printf("runvane-service: listening on %s\n", HostPort(options.host, server.Port()).c_str());
  std::fflush(stdout);
  server.Run();
  return 0;
}
