// Text that came from a stranger (a request target, a configuration line)
// made safe for one line of a log or of an error message.
#pragma once

#include <string>
#include <string_view>

namespace runvane::service {

// Well-formed UTF-8 stays as it is ("/?q=Grüße"); control bytes, DEL, the
// backslash and every byte that is not part of well-formed UTF-8 (a lone
// 0xFF, an overlong or a surrogate sequence) are written \xHH, so a crafted
// request cannot start a line of its own or send a terminal escape.
std::string Printable(std::string_view text);

}  // namespace runvane::service
