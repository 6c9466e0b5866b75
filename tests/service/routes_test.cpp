// The service's answers as a function of query and caller: the three
// queries the program makes, and 404 for everything else.
#include "service/routes.h"

#include <gtest/gtest.h>

namespace runvane::service {
namespace {

// Pages are keyed by section and index. odbc has both 2 and 7, so the leading-zero case can show
// "07" finding 7.
ServiceConfig Config() {
  ServiceConfig config;
  config.version = "2.5.1";
  config.pages[{"odbc", 2}] = "https://example.org/sql-odbc";
  config.pages[{"odbc", 7}] = "https://example.org/sqlite-odbc";
  config.pages[{"dx", 0}] = "https://example.org/directx";
  return config;
}

// `query` is the text after the question mark, and `remote` is the caller's address as text.
struct RouteCase {
  const char* why;
  const char* query;
  const char* remote;
  int status;
  const char* body;
  const char* location;  // "" = none
};

TEST(Route, AnswersEachQueryOrNotFound) {
  // Keys match exactly and case counts, for keys and for sections. Bare ver is accepted and ver=
  // is accepted, but ver=1 is refused, and so is any pair beside a known query. The 404 texts
  // repeat section and index as sent, as with "ODBC 2". 4294967298 is 2^32 + 2, and it is refused
  // where a wrap would reach the existing page 2. For pubip, a ::ffff: prefix in either case
  // yields the dotted IPv4 address, and an address with no IPv4 part gets 404.
  const RouteCase cases[] = {
      {"version", "ver", "127.0.0.1", 200, "2.5.1", ""},
      {"version, empty value", "ver=", "127.0.0.1", 200, "2.5.1", ""},
      {"public address", "pubip", "203.0.113.7", 200, "203.0.113.7", ""},
      {"public address over IPv6-mapped IPv4", "pubip", "::ffff:203.0.113.7", 200, "203.0.113.7", ""},
      {"mapped prefix in capitals", "pubip", "::FFFF:198.51.100.1", 200, "198.51.100.1", ""},
      {"IPv6 loopback has no IPv4", "pubip", "::1", 404, "no IPv4 address for this caller\n", ""},
      {"plain IPv6 has no IPv4", "pubip", "2001:db8::1", 404, "no IPv4 address for this caller\n", ""},
      {"help link", "section=odbc&index=2", "127.0.0.1", 302, "moved to https://example.org/sql-odbc\n",
       "https://example.org/sql-odbc"},
      {"help link, keys swapped", "index=0&section=dx", "127.0.0.1", 302, "moved to https://example.org/directx\n",
       "https://example.org/directx"},
      {"help link, leading zero", "section=odbc&index=07", "127.0.0.1", 302,
       "moved to https://example.org/sqlite-odbc\n", "https://example.org/sqlite-odbc"},
      {"unknown index", "section=odbc&index=9", "127.0.0.1", 404, "no page for odbc 9\n", ""},
      {"unknown section", "section=java&index=0", "127.0.0.1", 404, "no page for java 0\n", ""},
      {"section in other case", "section=ODBC&index=2", "127.0.0.1", 404, "no page for ODBC 2\n", ""},
      {"empty index", "section=odbc&index=", "127.0.0.1", 404, "index must be a whole number from 0 up\n", ""},
      {"index with letters", "section=odbc&index=2x", "127.0.0.1", 404, "index must be a whole number from 0 up\n", ""},
      {"negative index", "section=odbc&index=-1", "127.0.0.1", 404, "index must be a whole number from 0 up\n", ""},
      {"index beyond int", "section=odbc&index=4294967298", "127.0.0.1", 404,
       "index must be a whole number from 0 up\n", ""},
      {"index without section", "index=2", "127.0.0.1", 404, "unknown query\n", ""},
      {"section without index", "section=odbc", "127.0.0.1", 404, "unknown query\n", ""},
      {"section twice", "section=odbc&section=dx", "127.0.0.1", 404, "unknown query\n", ""},
      {"bare link keys", "section&index", "127.0.0.1", 404, "unknown query\n", ""},
      {"extra key", "section=odbc&index=2&lang=en", "127.0.0.1", 404, "unknown query\n", ""},
      {"empty query", "", "127.0.0.1", 404, "unknown query\n", ""},
      {"unknown key", "update", "127.0.0.1", 404, "unknown query\n", ""},
      {"version with a value", "ver=1", "127.0.0.1", 404, "unknown query\n", ""},
      {"version in capitals", "VER", "127.0.0.1", 404, "unknown query\n", ""},
      {"two queries at once", "ver&pubip", "127.0.0.1", 404, "unknown query\n", ""},
  };
  // Built once; each Route call reads it and leaves it unchanged.
  const ServiceConfig config = Config();
  for (const auto& c : cases) {
    // The expected location of "" means Route set no Location.
    const Reply reply = Route(config, c.query, c.remote);
    EXPECT_EQ(reply.status, c.status) << c.why;
    EXPECT_EQ(reply.body, c.body) << c.why;
    EXPECT_EQ(reply.location, c.location) << c.why;
  }
}

struct TextCase {
  const char* in;
  const char* out;
};

// Everything after the first '?' is kept as it is, later '?' included; no '?', or nothing after
// it, gives "".
TEST(QueryOf, TextAfterTheFirstQuestionMark) {
  const TextCase cases[] = {
      {"/?ver", "ver"}, {"/runvane/service.php?section=odbc&index=2", "section=odbc&index=2"}, {"/", ""}, {"/?", ""},
      {"/?a?b", "a?b"},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryOf(c.in), c.out) << c.in;
}

TEST(CallerIpv4, DottedQuadsOnly) {
  // Four dot-separated parts, each a number from 0 to 255, optionally after ::ffff:; anything
  // else, an empty remainder included, gives "".
  const TextCase cases[] = {
      {"127.0.0.1", "127.0.0.1"},
      {"::ffff:10.1.2.3", "10.1.2.3"},
      {"255.255.255.255", "255.255.255.255"},
      {"256.1.1.1", ""},
      {"1.2.3", ""},
      {"1.2.3.4.5", ""},
      {"1..3.4", ""},
      {"::ffff:", ""},
      {"::1", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CallerIpv4(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace runvane::service
