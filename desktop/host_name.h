// What a URL's host part is: a name to resolve or an address as it stands.
#pragma once

#include <string_view>

namespace runvane::desktop {

// True for an IPv4 address in dotted form ("127.0.0.1") or an IPv6 address
// ("::1", "[::1]"): such a host needs no name resolution.
bool IsAddressLiteral(std::string_view host);

}  // namespace runvane::desktop
