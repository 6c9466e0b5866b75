// The bytes of an answer: headers by status, keep-alive and HEAD.
#include "service/response.h"

#include <gtest/gtest.h>

namespace runvane::service {
namespace {

// `reply` is status, body and Location, with "" meaning none. `shape` follows the cases' labels:
// kept alive, HTTP minor version as 10 or 11, and whether the request was HEAD.
struct ResponseCase {
  const char* why;
  Reply reply;
  ResponseShape shape;
  const char* bytes;
};

TEST(ResponseBytes, StatusHeadersAndBody) {
  const ResponseCase cases[] = {
      {"version, kept alive",
       {200, "2.5.1", ""},
       {true, 11, false},
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\n"
       "Content-Length: 5\r\n\r\n2.5.1"},
      {"redirect, closing",
       {302, "moved to https://a/\n", "https://a/"},
       {false, 11, false},
       "HTTP/1.1 302 Found\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\n"
       "Location: https://a/\r\nContent-Length: 20\r\nConnection: close\r\n\r\nmoved to https://a/\n"},
      {"HTTP/1.0 kept alive is told so",
       {200, "2.5.1", ""},
       {true, 10, false},
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\n"
       "Content-Length: 5\r\nConnection: keep-alive\r\n\r\n2.5.1"},
      {"HEAD: the GET answer's headers, no body",
       {200, "127.0.0.1", ""},
       {true, 11, true},
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\n"
       "Content-Length: 9\r\n\r\n"},
      {"another method",
       Refusal(405),
       {},
       "HTTP/1.1 405 Method Not Allowed\r\nContent-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\n"
       "Allow: GET, HEAD\r\nContent-Length: 19\r\nConnection: close\r\n\r\nMethod Not Allowed\n"},
      {"header fields too large",
       Refusal(431),
       {},
       "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: text/plain; charset=utf-8\r\n"
       "Cache-Control: no-store\r\nContent-Length: 32\r\nConnection: close\r\n\r\nRequest Header Fields Too Large\n"},
  };
  // Each case is built and compared on its own.
  for (const auto& c : cases) EXPECT_EQ(ResponseBytes(c.reply, c.shape), c.bytes) << c.why;
}

}  // namespace
}  // namespace runvane::service
