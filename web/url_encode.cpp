#include "web/url_encode.h"

#include <algorithm>

namespace runvane::web {
namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_' || c == '~';
}

// Bytes of the UTF-8 character that starts with `lead`: 1 for ASCII and for
// a stray continuation byte, which the converter then rejects on its own.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string UrlEncode(std::string_view text, const AnsiConverter& toAnsi) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ') {
      out += '+';
      ++i;
      continue;
    }
    if (Unreserved(c)) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const std::size_t length = std::min(SequenceLength(c), text.size() - i);
    const std::string bytes = c < 0x80 ? std::string(1, static_cast<char>(c)) : toAnsi(text.substr(i, length));
    for (const char b : bytes) {
      const auto byte = static_cast<unsigned char>(b);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
    i += length;
  }
  return out;
}

}  // namespace runvane::web
