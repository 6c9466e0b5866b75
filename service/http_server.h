// The service's HTTP server: one thread runs one event loop that accepts,
// reads, answers and times out every connection (service/connection.h), so
// a thousand slow or idle clients cost memory, not threads. Connections
// beyond max_connections, or beyond max_connections_per_address from one
// caller, are answered 503 and closed at once.
#pragma once

#include <memory>
#include <string>

#include "service/service_config.h"

namespace runvane::service {

class HttpServer {
 public:
  // SIGINT and SIGTERM are taken from here on: one that comes before Run()
  // ends Run() as soon as it starts.
  explicit HttpServer(const ServiceConfig& config);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds HOST:PORT (port 0: a free one); false with the reason when it cannot.
  bool Listen(const std::string& host, int port, std::string& error);
  // The port bound, once Listen succeeded.
  int Port() const;
  // Serves until SIGINT or SIGTERM. Then it accepts no more, closes idle
  // connections, lets requests under way finish for 0.3 s at most
  // and returns; a second signal returns at once.
  void Run();

 private:
  class Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace runvane::service
