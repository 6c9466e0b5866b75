/*
 * Checks IsAddressLiteral on a table: plain IPv4 and IPv6 addresses and a bracketed IPv6 one are
 * literals, while names, dotted forms of three or five parts, a hex part and the empty string are
 * not.
 */
#include "desktop/host_name.h"

#include <gtest/gtest.h>

#include <string>

namespace runvane::desktop {
namespace {

TEST(IsAddressLiteral, AddressesStandNamesResolve) {
  const struct {
    std::string host;
    bool literal;
  } cases[] = {
      {"127.0.0.1", true},    {"203.0.113.7", true},
      {"::1", true},          {"[2001:db8::1]", true},
      {"localhost", false},   {"www.example.com", false},
      {"1.2.3", false},       {"10.0.0.1.5", false},
      {"0x7f.0.0.1", false},  {"", false},
      {"123.example", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAddressLiteral(c.host), c.literal) << c.host;
}

}  // namespace
}  // namespace runvane::desktop
