/*
 * Converts text between UTF-8, UTF-16, little-endian UTF-16 bytes and Windows-1252, and compares
 * it without case. NextCodePoint and AppendUtf8 are the decoder and encoder that the conversions
 * and lowering build on. LowerCodePoint is the one case mapping, reached through ToLower,
 * AppendLower and the non-ASCII paths of the comparisons. The ASCII paths of ContainsNoCase,
 * NoCaseKeywords, EqualsNoCase and NoCaseLess fold only A to Z byte by byte and make no lowered
 * copies.
 */
#include "common/text.h"

#include <algorithm>

namespace runvane {

// The sequence length follows the code point's size: U+00E9 is below 0x800, so it becomes
// 0xC0|0x03 = C3 and then 0x80|0x29 = A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // The lead byte gives the number of continuation bytes: 0xxxxxxx none, 110xxxxx one, 1110xxxx
  // two, 11110xxx three; a stray continuation byte or F8..FF yields -1.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead's payload bits: 0x3F >> 1 = 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    // A truncated or broken sequence consumes only its lead byte, so the bytes after it are
    // decoded afresh.
    if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

namespace {

// Ranges rather than a table; anything not listed is returned unchanged.
char32_t LowerCodePoint(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  // À..Þ add 32; 0xD7 (×) lies in that range but is no letter.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;                  // Latin-1
  // 0x130, 0x138 and 0x149 are left alone; every other code point of the block follows the parity
  // rule below.
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149) {  // Latin Extended-A
    // From 0x139 to 0x148 and from 0x179 to 0x17E the capitals sit on odd code points (0x139 ->
    // 0x13A); elsewhere in the block on even ones (0x100 -> 0x101).
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddUpper) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c == 0x178) return 0xFF;
  // Greek capitals add 32; 0x3A2 has no letter and is skipped.
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  // Ѐ..Џ lie 80 below their lower forms: 0x400 -> 0x450.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = NextCodePoint(text, i);
    // Code points past the BMP split into a surrogate pair, the inverse of the arithmetic in
    // Utf16ToUtf8.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      // A surrogate that NextCodePoint decoded from a three-byte sequence passes through as a lone
      // unit.
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Low byte first: {0x41, 0x00} gives u'A'.
std::u16string Utf16FromLeBytes(const std::vector<std::uint8_t>& bytes) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    out += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
  }
  return out;
}

std::vector<std::uint8_t> Utf16ToLeBytes(std::u16string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

namespace {
// 0x80..0x9F of Windows-1252; the five unassigned bytes map to themselves.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

// Bytes below 0x80 and from 0xA0 up equal their Latin-1 code points; only 0x80..0x9F go through
// the table, 0x80 giving U+20AC.
std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b);
  }
  return out;
}

bool Utf8ToCp1252(std::string_view text, std::string& out) {
  // Cleared first, so `out` holds only this conversion's bytes.
  out.clear();
  out.reserve(text.size());
  bool lossless = true;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    // Other code points are sought in the 0x80..0x9F table, and the index found is the byte:
    // U+20AC at index 0 gives 0x80.
    const char16_t* hit = std::find(std::begin(kCp1252High), std::end(kCp1252High), c);
    if (hit != std::end(kCp1252High)) {
      out += static_cast<char>(0x80 + (hit - std::begin(kCp1252High)));
    } else {
      // U+FFFD from a malformed UTF-8 sequence also ends here as "?" and makes the result false.
      out += '?';
      lossless = false;
    }
  }
  return lossless;
}

char32_t ToLowerCodePoint(char32_t c) { return LowerCodePoint(c); }

void AppendLower(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // ASCII bytes are lowered without decoding; anything else goes through NextCodePoint, so a
    // malformed byte comes out as U+FFFD (EF BF BD).
    if (b < 0x80) {
      out += static_cast<char>((b >= 'A' && b <= 'Z') ? b + 32 : b);
      ++i;
      continue;
    }
    AppendUtf8(out, LowerCodePoint(NextCodePoint(text, i)));
  }
}

std::string ToLower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendLower(out, text);
  return out;
}

std::string TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // An empty text or one of spaces only gives an empty string.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The separator goes before every item but the first, so an empty list gives an empty string.
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty `from` would match at every position without advancing `pos`, so the text is returned
  // unchanged.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  // The search resumes after each replaced match, so output is never rescanned: "aaa" with "aa" ->
  // "b" gives "ba".
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
  }
  out.append(text.substr(pos));
  return out;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

// No letter outside ASCII lowers to an ASCII one, nor an ASCII one to
// another: against an ASCII part (every keyword of the detectors) the bytes
// compare directly, ASCII letters folded, without lowering whole texts.
bool ContainsNoCase(std::string_view text, std::string_view part) {
  // A non-ASCII part takes the slow path, lowering both whole texts with the full mapping.
  if (!IsAscii(part)) return Contains(ToLower(text), ToLower(part));
  // An empty part occurs in every text, even an empty one.
  if (part.empty()) return true;
  // Also keeps `last` below from wrapping around, since the sizes are unsigned.
  if (part.size() > text.size()) return false;
  // Candidates start where the first letter stands in either case; the rest
  // compares folded. Every list line and uninstall name meets dozens of
  // keywords per scan, so this loop is much of a scan's own work.
  const char lower = LowerAscii(part[0]);
  // A first byte that is no letter has one form, so `lower` and `upper` are the same byte.
  const char upper = (lower >= 'a' && lower <= 'z') ? static_cast<char>(lower - 32) : lower;
  const std::size_t last = text.size() - part.size();
  // `i` stops at the last start that leaves room for the whole part, so text[i + k] stays in
  // range.
  for (std::size_t i = 0; i <= last; ++i) {
    if (text[i] != lower && text[i] != upper) continue;
    std::size_t k = 1;
    while (k < part.size() && LowerAscii(text[i + k]) == LowerAscii(part[k])) ++k;
    if (k == part.size()) return true;
  }
  return false;
}

NoCaseKeywords::NoCaseKeywords(const std::vector<std::string_view>& keywords) {
  for (const std::string_view keyword : keywords) {
    // `ascii_` and `folded_` are filled together and stay aligned by index.
    ascii_.push_back(IsAscii(keyword));
    std::string folded(keyword);
    if (ascii_.back()) std::transform(folded.begin(), folded.end(), folded.begin(), LowerAscii);
    folded_.push_back(std::move(folded));
  }
}

std::size_t NoCaseKeywords::FirstIn(std::string_view text) const {
  // Against an ASCII keyword only ASCII bytes can match, so folding just
  // the ASCII letters of the text answers as ContainsNoCase does.
  std::string folded(text);
  // Folding only A to Z keeps every byte in its place, so found positions and lengths match the
  // text as given.
  std::transform(folded.begin(), folded.end(), folded.begin(), LowerAscii);
  for (std::size_t i = 0; i < folded_.size(); ++i) {
    // Non-ASCII keywords search the original text, since ContainsNoCase lowers both sides itself;
    // the first keyword in list order that hits wins.
    if (ascii_[i] ? folded.find(folded_[i]) != std::string::npos : ContainsNoCase(text, folded_[i])) return i;
  }
  return std::string_view::npos;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  const bool asciiA = IsAscii(a);
  const bool asciiB = IsAscii(b);
  if (asciiA != asciiB) return false;  // lowering keeps a text's non-ASCII letters non-ASCII
  // Non-ASCII texts are lowered whole with the full mapping and then compared.
  if (!asciiA) return ToLower(a) == ToLower(b);
  // The sizes are checked first because three-iterator std::equal reads a.size() characters of b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool NoCaseLess::operator()(std::string_view a, std::string_view b) const {
  // ASCII-only names (nearly all registry paths) avoid the allocation.
  const bool ascii = std::all_of(a.begin(), a.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
                     std::all_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Lowered strings compare by byte value, not by any locale rule.
  if (!ascii) return ToLower(a) < ToLower(b);
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  // Folding moves the order of symbols between Z and a: "a_" sorts before "aZ", since 'Z' compares
  // as 'z' (0x7A), which is above '_' (0x5F).
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return lower(x) < lower(y); });
}

}  // namespace runvane
