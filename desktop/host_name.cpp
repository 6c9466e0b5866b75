#include "desktop/host_name.h"

#include <algorithm>

namespace runvane::desktop {

bool IsAddressLiteral(std::string_view host) {
  if (host.empty()) return false;
  // Names hold at least one letter or hyphen in their last label; IPv6
  // addresses are the only hosts with a colon.
  if (host.find(':') != std::string_view::npos) return true;
  const bool digitsAndDots =
      std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  return digitsAndDots && std::count(host.begin(), host.end(), '.') == 3;
}

}  // namespace runvane::desktop
