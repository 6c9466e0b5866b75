// "Public IP Address": the request (the service address with "?pubip",
// bounded like the update check) and what each answer shows.
#include "netinfo/public_address.h"

#include <gtest/gtest.h>

#include "fake_desktop.h"
#include "web/build_settings.h"
#include "web/scramble.h"
#include "web/update_check.h"

namespace runvane::netinfo {
namespace {

using desktop::HttpResponse;

// Only storedService is set, unscrambled from a fixed string, so both request builders below work
// from the same service address.
web::WebAddresses Addresses() {
  web::WebAddresses a;
  a.storedService = web::Unscramble("http://127.0.0.1:47391/runvane/", 94 - web::build::kScrambleDistance);
  return a;
}

// The pubip request must share all four timeouts with VersionRequest. The receive bound is pinned
// at 3000 ms, and the four bounds together at no more than 12000 ms.
TEST(PublicAddressRequest, AsksPubipWithTheUpdateChecksBounds) {
  const desktop::HttpRequest request = PublicAddressRequest(Addresses());
  const desktop::HttpRequest version = web::VersionRequest(Addresses());
  // "?pubip" is appended right after the service address's trailing slash, with no extra path.
  EXPECT_EQ(request.url, "http://127.0.0.1:47391/runvane/?pubip");
  EXPECT_EQ(request.resolveMs, version.resolveMs);
  EXPECT_EQ(request.connectMs, version.connectMs);
  EXPECT_EQ(request.sendMs, version.sendMs);
  EXPECT_EQ(request.receiveMs, version.receiveMs);
  EXPECT_EQ(request.receiveMs, 3000);
  EXPECT_LE(request.resolveMs + request.connectMs + request.sendMs + request.receiveMs, 12000);
}

TEST(PublicAddressFromAnswer, OnlyAFourNumberDottedAddressIsShown) {
  const struct {
    const char* name;
    HttpResponse response;
    const char* shown;
  } cases[] = {
      {"valid", {true, 200, "203.0.113.7", 0}, "203.0.113.7"},
      {"crlf_after", {true, 200, "203.0.113.7\r\n", 0}, "203.0.113.7"},
      {"blanks_and_breaks_around", {true, 200, "  203.0.113.7 \r\n\n ", 0}, "203.0.113.7"},
      {"lf_inside_removed", {true, 200, "203.0.\n113.7", 0}, "203.0.113.7"},
      {"bounds", {true, 200, "0.0.0.0", 0}, "0.0.0.0"},
      {"highest", {true, 200, "255.255.255.255", 0}, "255.255.255.255"},
      {"leading_zeros", {true, 200, "010.001.000.007", 0}, "010.001.000.007"},
      {"three_pieces", {true, 200, "203.0.113", 0}, "0.0.0.0"},
      {"five_pieces", {true, 200, "203.0.113.7.1", 0}, "0.0.0.0"},
      {"above_255", {true, 200, "256.1.1.1", 0}, "0.0.0.0"},
      {"four_digits", {true, 200, "0203.0.113.7", 0}, "0.0.0.0"},
      {"empty_piece", {true, 200, "203..113.7", 0}, "0.0.0.0"},
      {"trailing_dot", {true, 200, "203.0.113.7.", 0}, "0.0.0.0"},
      {"sign", {true, 200, "+203.0.113.7", 0}, "0.0.0.0"},
      {"blank_inside", {true, 200, "203.0. 113.7", 0}, "0.0.0.0"},
      {"tab_after", {true, 200, "203.0.113.7\t", 0}, "0.0.0.0"},
      {"lone_cr_after", {true, 200, "203.0.113.7\r", 0}, "0.0.0.0"},
      {"ipv6", {true, 200, "2001:db8::7", 0}, "0.0.0.0"},
      {"html_from_a_proxy", {true, 200, "<html><body>Proxy error 1.2.3.4</body></html>", 0}, "0.0.0.0"},
      {"empty", {true, 200, "", 0}, "0.0.0.0"},
      {"status_404", {true, 404, "203.0.113.7", 0}, "0.0.0.0"},
      {"status_500", {true, 500, "203.0.113.7", 0}, "0.0.0.0"},
      {"refused", {false, 0, "", 12029}, "0.0.0.0"},
      {"never_answering", {false, 0, "", 12002}, "0.0.0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(PublicAddressFromAnswer(c.response), c.shown) << c.name;
}

// No answer is cached between calls. Each call issues its own HttpGet, which the fake records in
// d.calls, so two calls leave two identical entries.
TEST(GetPublicAddress, SendsOneRequestPerCall) {
  desktop::FakeDesktop d;
  // The fake answers every request with the same body ending in CR LF, which the result must not
  // contain.
  d.http = [](const desktop::HttpRequest&) { return HttpResponse{true, 200, "198.51.100.23\r\n", 0}; };
  EXPECT_EQ(GetPublicAddress(d, Addresses()), "198.51.100.23");
  EXPECT_EQ(GetPublicAddress(d, Addresses()), "198.51.100.23");
  EXPECT_EQ(d.calls, (std::vector<std::string>{"HttpGet(http://127.0.0.1:47391/runvane/?pubip)",
                                               "HttpGet(http://127.0.0.1:47391/runvane/?pubip)"}));
}

}  // namespace
}  // namespace runvane::netinfo
