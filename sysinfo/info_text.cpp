/*
 * Implements the shared text helpers: whitespace squeezing, UTF-8 character counting,
 * case-insensitive replacement and half-to-even division. ReplaceAllNoCase converts to UTF-16 and
 * searches a lower-cased copy whose units line up one for one with the original. It can therefore
 * copy the original's own letters around each match.
 */
#include "sysinfo/info_text.h"

#include "common/text.h"

namespace runvane::sysinfo {
namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Lower case unit by unit, so that positions in the result match the text.
std::u16string LowerUnits(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& unit : out) {
    // Surrogate units are left as they are, so characters outside the Basic Multilingual Plane
    // match only in their exact case. Every other unit maps to one unit, keeping positions equal.
    if (unit < 0xD800 || unit > 0xDFFF) unit = static_cast<char16_t>(ToLowerCodePoint(unit));
  }
  return out;
}

}  // namespace

std::string SqueezeSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsWhiteSpace(text[i])) {
      out += text[i];
      continue;
    }
    // A whitespace run of any length becomes one blank; the loop below skips the rest of the run.
    out += ' ';
    while (i + 1 < text.size() && IsWhiteSpace(text[i + 1])) ++i;
  }
  return out;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;  // not a continuation byte
  }
  return count;
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view search, std::string_view replacement) {
  if (search.empty()) return std::string(text);
  const std::u16string original = Utf8ToUtf16(text);
  const std::u16string lower = LowerUnits(original);
  const std::u16string needle = LowerUnits(Utf8ToUtf16(search));
  const std::u16string with = Utf8ToUtf16(replacement);
  std::u16string out;
  std::size_t start = 0;
  // The search resumes after each match, so matches never overlap: in "aaa", "aa" is replaced
  // once.
  for (std::size_t found; (found = lower.find(needle, start)) != std::u16string::npos; start = found + needle.size()) {
    out.append(original, start, found - start);
    out += with;
  }
  out.append(original, start, std::u16string::npos);
  return Utf16ToUtf8(out);
}

std::int64_t DivideRoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  std::int64_t remainder = numerator % denominator;
  // Floor first, so that the remainder is never negative.
  if (remainder < 0) {
    --quotient;
    remainder += denominator;
  }
  const std::int64_t rest = denominator - remainder;
  // 7/2: quotient 3, remainder 1, rest 1, a tie with odd 3 -> 4. -5/2 floors to -3 with remainder
  // 1, a tie with odd -3 -> -2.
  if (remainder > rest || (remainder == rest && quotient % 2 != 0)) ++quotient;
  return quotient;
}

}  // namespace runvane::sysinfo
