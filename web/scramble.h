// The maker's web addresses are stored scrambled, so that they do not stand
// in the program file as plain text; Unscramble gives them back.
#pragma once

#include <string>
#include <string_view>

namespace runvane::web {

// Rotates every byte from 33 ("!") to 126 ("~") forward by `distance`
// (1..93) within that range; blanks, control characters and the bytes of
// non-ASCII characters stay as they are. With distance 29, "KWWS" gives
// "http". The build stores the addresses rotated by 94 - distance
// (cmake/make_web_settings.py).
std::string Unscramble(std::string_view text, int distance);

// With the distance this build stores its addresses for.
std::string Unscramble(std::string_view text);

}  // namespace runvane::web
