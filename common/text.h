// Text helpers shared by every subsystem. Strings are UTF-8 inside the
// program; UTF-16 appears only at the Win32 boundary and in raw registry data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace runvane {

// UTF-16 code units (as the W API and registry string data use them) to
// UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// Raw little-endian UTF-16 bytes (an odd trailing byte is dropped).
std::u16string Utf16FromLeBytes(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> Utf16ToLeBytes(std::u16string_view text);

// Windows-1252 bytes (the code page of an 8-bit REGEDIT4 file) to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252 bytes; a character the code page lacks becomes "?"
// and the result is false: "Café" -> "Caf\xE9" (true), "Жук" -> "???" (false).
bool Utf8ToCp1252(std::string_view text, std::string& out);

// Decodes the code point at text[i] and moves i past it; a malformed
// sequence yields U+FFFD and moves i by one byte. Surrogates written as
// three-byte sequences (ED A0 80) come back as they are (0xD800).
char32_t NextCodePoint(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

// Lower case as the program compares names: ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic letters. "ÄRGER" -> "ärger".
std::string ToLower(std::string_view text);
// ToLower appended to `out`: a buffer kept across calls lowers without
// allocating.
void AppendLower(std::string& out, std::string_view text);
// The same for one code point: U+00C4 -> U+00E4.
char32_t ToLowerCodePoint(char32_t c);

// Trims spaces (only U+0020, as the line clean-ups do) on both ends.
std::string TrimSpaces(std::string_view text);

// Replaces every occurrence of `from`, left to right, in one pass:
// "a   b" with two spaces -> one space gives "a  b".
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The items with the separator between each two: {"a", "b"} and ", " -> "a, b".
std::string Join(const std::vector<std::string>& items, std::string_view separator);

bool Contains(std::string_view text, std::string_view part);
bool ContainsNoCase(std::string_view text, std::string_view part);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Which of a fixed list of keywords is the first (in list order) to occur in
// a text, case ignored, as ContainsNoCase tells: the text's ASCII letters are
// folded once per question and each ASCII keyword found by plain search,
// not folded again at every comparison. A catalogue tests every uninstall
// name against dozens of keywords.
class NoCaseKeywords {
 public:
  explicit NoCaseKeywords(const std::vector<std::string_view>& keywords);
  // The keyword's place in the list, or npos when none occurs.
  std::size_t FirstIn(std::string_view text) const;

 private:
  std::vector<std::string> folded_;  // ASCII keywords folded; others as given
  std::vector<bool> ascii_;
};

// Strict "less" under ToLower, for maps keyed by registry and file names.
struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// Hash of a text as it stands, for maps that look up lowered text through
// a std::string_view without making a std::string of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace runvane
