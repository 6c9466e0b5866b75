/*
 * Reverses the build's rotation of stored addresses, a shift within the printable ASCII range "!"
 * to "~".
 */
#include "web/scramble.h"

#include "web/build_settings.h"

namespace runvane::web {

std::string Unscramble(std::string_view text, int distance) {
  std::string out(text);
  for (char& ch : out) {
    const int c = static_cast<unsigned char>(ch);
    // Example: with distance 1, "~" (126) gives 33 + (93 + 1) % 94 = 33, which is "!".
    if (c >= 33 && c <= 126) ch = static_cast<char>(33 + (c - 33 + distance) % 94);
  }
  return out;
}

std::string Unscramble(std::string_view text) { return Unscramble(text, build::kScrambleDistance); }

}  // namespace runvane::web
