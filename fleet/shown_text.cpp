#include "fleet/shown_text.h"

#include "common/text.h"

namespace runvane::fleet {

std::string EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = NextCodePoint(text, i);
    const bool c0 = c < 0x20 || c == 0x7F, c1 = c >= 0x80 && c <= 0x9F;
    if (c0 || c1) {
      out += c0 ? "\\x" : "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out.append(text.substr(at, i - at));
    }
  }
  return out;
}

}  // namespace runvane::fleet
