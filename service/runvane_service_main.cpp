// runvane-service: the web service the program asks for the latest
// version and its public address, and that sends the help links on to
// their pages. See service/routes.h for the queries.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "service/access_log.h"
#include "service/routes.h"
#include "service/service_config.h"
#include "service/service_options.h"
#include "web/app_version.h"

namespace {

using namespace runvane::service;

int Fail(const std::string& message) {
  std::fprintf(stderr, "runvane-service: %s\n", message.c_str());
  return 2;
}

// "::1" is written "[::1]" so that the port after it reads unambiguously.
std::string HostPort(const std::string& host, int port) {
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

int main(int argc, char** argv) {
  const OptionsResult parsed = ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
  if (!parsed.ok) return Fail(parsed.error);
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
  if (!loaded.ok) return Fail(loaded.error);
  const ServiceConfig& config = loaded.config;

  // SIGINT and SIGTERM are taken by one thread with sigwait; blocked here,
  // before the server starts its workers, so no other thread receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  server.Get(".*", [&config](const httplib::Request& req, httplib::Response& res) {
    const Reply reply = Route(config, QueryOf(req.target), req.remote_addr);
    res.status = reply.status;
    if (!reply.location.empty()) res.set_header("Location", reply.location);
    // The public address differs per caller: no proxy may keep an answer.
    res.set_header("Cache-Control", "no-store");
    res.set_content(reply.body, "text/plain; charset=utf-8");
  });
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    const std::string line = AccessLogLine(std::time(nullptr), req.remote_addr, req.method, req.target, res.status);
    std::fputs(line.c_str(), stderr);
  });

  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port(options.host);
  } else if (!server.bind_to_port(options.host, port)) {
    port = -1;
  }
  if (port < 0) {
    std::fprintf(stderr, "runvane-service: cannot listen on %s\n", HostPort(options.host, options.port).c_str());
    return 1;
  }
  std::printf("runvane-service: listening on %s\n", HostPort(options.host, port).c_str());
  std::fflush(stdout);

  std::atomic<bool> listenEnded{false};
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // stop() does nothing until the accept loop runs; a signal that comes
    // right after binding waits for it.
    while (!listenEnded && !server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    server.stop();
  });

  const bool listened = server.listen_after_bind();
  listenEnded = true;
  kill(getpid(), SIGTERM);  // wakes the stopper when the loop ended by itself; harmless after a signal
  stopper.join();
  return listened ? 0 : 1;
}
