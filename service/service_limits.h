// How much the service grants one caller and all callers together: the
// deadlines of a connection's phases, the size of a request's head and the
// number of connections. Each is a "key = value" line of the configuration
// file (service/service_config.h); a key left out keeps its default.
//
//   header_timeout = 10               seconds for a request's whole head
//   max_connections_per_address = 64  open connections from one address
#pragma once

#include <span>

namespace runvane::service {

struct ServiceLimits {
  // From a connection's start, or a kept-alive connection's next byte, to
  // the blank line that ends the head; not renewed by each byte, so a client
  // that trickles one byte a second is answered 408 when it runs out.
  int header_timeout = 10;
  // How long a kept-alive connection may wait for its next request.
  int keepalive_timeout = 5;
  // How long an answer may take to leave: a client that does not read is cut.
  int send_timeout = 10;
  // The request line and every header line together (bytes): 431, or 414
  // while the request line is not complete yet.
  int max_header_bytes = 8192;
  // Header lines in one request: 431.
  int max_header_fields = 64;
  // Connections held at once, in total and from one address; one more is
  // answered 503 and closed.
  int max_connections = 4096;
  int max_connections_per_address = 64;
};

// One configuration key, where its value goes and the values it may take.
struct LimitSetting {
  const char* key;
  int ServiceLimits::*field;
  int min;
  int max;
  const char* unit;  // "s", "bytes" or "" for a count
};

// Every limit, in the order the README and pages.conf list them.
std::span<const LimitSetting> LimitSettings();

}  // namespace runvane::service
