#include "service/printable.h"

#include <cstdio>

#include "common/text.h"

namespace runvane::service {
namespace {

// The length of the well-formed UTF-8 sequence of a non-ASCII character at
// text[i], or 0. Decoding and encoding again gives back the same bytes only
// for the shortest form of a character; surrogates and code points past
// U+10FFFF are never well-formed.
std::size_t WellFormedLength(std::string_view text, std::size_t i) {
  std::size_t next = i;
  const char32_t cp = NextCodePoint(text, next);
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  std::string again;
  AppendUtf8(again, cp);
  return text.substr(i, next - i) == again ? next - i : 0;
}

void AppendEscaped(std::string& out, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  out += escaped;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      const std::size_t length = WellFormedLength(text, i);
      if (length != 0) {
        out.append(text.substr(i, length));
        i += length;
        continue;
      }
      AppendEscaped(out, byte);
    } else if (byte < 0x20 || byte == 0x7F || byte == '\\') {
      AppendEscaped(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
    ++i;
  }
  return out;
}

}  // namespace runvane::service
