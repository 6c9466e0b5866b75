// Text rules the information texts share (hardware, operating system,
// network adapter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace runvane::sysinfo {

// Every run of blanks, tabs, CR, LF, vertical tabs and form feeds becomes
// one blank; nothing is trimmed: " a\t\r\nb " -> " a b ".
std::string SqueezeSpaces(std::string_view text);

// Characters (code points) of a UTF-8 text: "HP" 2, "Ä1" 2.
std::size_t CharacterCount(std::string_view text);

// Replaces every occurrence of `search`, found without regard to letter
// case, by `replacement` as written, left to right in one pass:
// ("Intel(R) Core", "(r)", "") -> "Intel Core".
std::string ReplaceAllNoCase(std::string_view text, std::string_view search, std::string_view replacement);

// numerator / denominator rounded to the nearest whole number, halves to
// even: 5/2 -> 2, 7/2 -> 4, -5/2 -> -2. The denominator must be above 0.
std::int64_t DivideRoundHalfEven(std::int64_t numerator, std::int64_t denominator);

}  // namespace runvane::sysinfo
