// The bytes of an answer: status line, the few headers the program and
// proxies need, and the plain-text body.
//
//   HTTP/1.1 302 Found
//   Content-Type: text/plain; charset=utf-8
//   Cache-Control: no-store
//   Location: https://example.org/sql-odbc
//   Content-Length: 39
//   Connection: close
#pragma once

#include <string>

#include "service/routes.h"

namespace runvane::service {

struct ResponseShape {
  bool keepAlive = false;  // else "Connection: close"
  int version = 11;        // an HTTP/1.0 client kept alive is told so
  bool head = false;       // HEAD: the headers of the GET answer, no body
};

std::string ResponseBytes(const Reply& reply, const ResponseShape& shape);

// The answer to a request refused before routing (400, 405, 408, 413, 414,
// 431, 503, 505): the status with its reason as the body ("URI Too Long\n").
Reply Refusal(int status);

}  // namespace runvane::service
