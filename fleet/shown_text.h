// Text from machines and users as a terminal or spreadsheet may show it.
#pragma once

#include <string>
#include <string_view>

namespace runvane::fleet {

// Control characters (C0, DEL, C1) written out, so that none moves the
// cursor, clears the screen or ends a row: "a<ESC>[2Jb" -> "a\x1B[2Jb",
// "a<LF>b" -> "a\x0Ab", U+0085 -> "\u0085". Malformed UTF-8 stays as it is.
std::string EscapeControls(std::string_view text);

}  // namespace runvane::fleet
