// The query encoding of the web search: the line a user double-clicks goes
// into the search address as form data.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace runvane::web {

// Turns one character (its UTF-8 bytes) into the bytes of the system ANSI
// code page, as desktop::Desktop::ToAnsiCodePage does.
using AnsiConverter = std::function<std::string(std::string_view utf8)>;

// Left to right, one character at a time: a blank becomes "+"; A-Z, a-z,
// 0-9 and ". - _ ~" stay; every other character becomes its ANSI code page
// bytes, each written "%XX" in upper-case hexadecimal. So
// "Visual C++ 2015-2022 (x64)" gives "Visual+C%2B%2B+2015-2022+%28x64%29",
// and "é" under code page 1252 gives "%E9".
std::string UrlEncode(std::string_view text, const AnsiConverter& toAnsi);

}  // namespace runvane::web
