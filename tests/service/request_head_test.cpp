// A request's head as the service reads it: what the parser keeps, which
// heads it refuses, and what the log can still tell of one it refused.
#include "service/request_head.h"

#include <gtest/gtest.h>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <optional>

namespace runvane::service {
namespace {

namespace http = boost::beast::http;

// What one put of `bytes` should leave behind: the error it ends with, or none, and what the
// parser then reports, even for heads it refused.
struct ParseCase {
  const char* why;
  std::string bytes;
  // An empty optional means put must leave the error code clear.
  std::optional<http::error> error;
  const char* method;
  const char* target;
  // 10 or 11 for HTTP/1.0 or HTTP/1.1; the refused cases expect 11 even where no version was read.
  int version;
  // Checked only for accepted heads.
  bool hasBody;
};

// Reads as a column in the table below where std::nullopt would not.
constexpr std::optional<http::error> kNone;

// Builds `count` distinct header lines "X-0: 1", "X-1: 1", and so on; Fields(8) fills the parser's
// field limit exactly and Fields(9) goes one past it.
std::string Fields(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "X-" + std::to_string(i) + ": 1\r\n";
  return lines;
}

TEST(RequestHeadParser, KeepsMethodTargetAndVersionWithinTheLimits) {
  // Read against RequestHeadParser(512, 8): eight fields pass and a ninth gives header_limit, as
  // does a 600-byte line. A field that is too long still leaves GET, / and 11 reported, because
  // the request line was already whole, while a target that is too long leaves the method and
  // target empty.
  const ParseCase cases[] = {
      {"the program's request", "GET /runvane/?ver HTTP/1.1\r\nHost: a\r\nUser-Agent: Runvane\r\n\r\n", kNone, "GET",
       "/runvane/?ver", 11, false},
      {"HTTP/1.0", "HEAD /?pubip HTTP/1.0\r\n\r\n", kNone, "HEAD", "/?pubip", 10, false},
      {"a body by length", "POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\n", kNone, "POST", "/", 11, true},
      {"an empty body", "POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", kNone, "POST", "/", 11, false},
      {"a chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", kNone, "POST", "/", 11, true},
      {"as many header lines as allowed", "GET / HTTP/1.1\r\n" + Fields(8) + "\r\n", kNone, "GET", "/", 11, false},
      {"one header line too many", "GET / HTTP/1.1\r\n" + Fields(9) + "\r\n", http::error::header_limit, "GET", "/", 11,
       false},
      // The request line is taken as soon as it is whole.
      {"a head past its bytes", "GET / HTTP/1.1\r\nX: " + std::string(600, 'a') + "\r\n\r\n", http::error::header_limit,
       "GET", "/", 11, false},
      {"a request line past the bytes", "GET /" + std::string(600, 'a') + " HTTP/1.1\r\n\r\n",
       http::error::header_limit, "", "", 11, false},
      {"a later HTTP", "GET / HTTP/2.0\r\n\r\n", http::error::bad_version, "", "", 11, false},
      {"a line break in the target", "GET /a\rb HTTP/1.1\r\n\r\n", http::error::bad_target, "", "", 11, false},
      {"no version", "GET /\r\n\r\n", http::error::bad_target, "", "", 11, false},
  };
  for (const auto& c : cases) {
    // A fresh parser for each case, so nothing one case leaves behind can change the next.
    RequestHeadParser parser(512, 8);
    boost::beast::error_code ec;
    // All bytes go in a single put, so the outcome does not depend on how the bytes arrive in
    // pieces.
    parser.put(boost::asio::buffer(c.bytes), ec);
    if (c.error) {
      EXPECT_EQ(ec, *c.error) << c.why << ": " << ec.message();
    } else {
      EXPECT_FALSE(ec) << c.why << ": " << ec.message();
    }
    // Checked whether or not the head was refused: a refused head must still report what it had
    // taken.
    EXPECT_EQ(parser.Method(), c.method) << c.why;
    EXPECT_EQ(parser.Target(), c.target) << c.why;
    EXPECT_EQ(parser.Version(), c.version) << c.why;
    // HasBody is asked only after a clean parse.
    if (!ec) {
      EXPECT_EQ(parser.HasBody(), c.hasBody) << c.why;
    }
  }
}

// Raw bytes as they arrived, which may be cut anywhere, and the method and target PreviewOf should
// find in them.
struct PreviewCase {
  const char* why;
  std::string raw;
  const char* method;
  std::string target;
};

TEST(PreviewOf, MethodAndTargetOfWhatArrived) {
  // The target is kept up to 256 characters, counting its slash; a longer one is cut to 256 with
  // "..." added, while one of exactly 256 stays whole. A 40-character method is cut with no "...".
  // Bytes inside the target, \r included, are kept as they arrived.
  const PreviewCase cases[] = {
      {"a whole line", "GET /?ver HTTP/1.1\r\nHost: a", "GET", "/?ver"},
      {"a line still arriving", "GET /?ve", "GET", "/?ve"},
      {"only a method so far", "GET", "GET", ""},
      {"nothing", "", "", ""},
      {"a long target, cut", "GET /" + std::string(400, 'a'), "GET", "/" + std::string(255, 'a') + "..."},
      {"a target of exactly the logged length", "GET /" + std::string(255, 'a') + " HTTP/1.1\r\n", "GET",
       "/" + std::string(255, 'a')},
      {"a line break inside the target", "GET /?a\rb HTTP/1.1\r\n", "GET", "/?a\rb"},
      {"a long method, cut", std::string(40, 'M') + " /", "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "/"},
  };
  for (const auto& c : cases) {
    const HeadPreview preview = PreviewOf(c.raw);
    EXPECT_EQ(preview.method, c.method) << c.why;
    EXPECT_EQ(preview.target, c.target) << c.why;
  }
}

}  // namespace
}  // namespace runvane::service
