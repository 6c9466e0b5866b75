#include "common/collation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/text.h"

namespace runvane {
namespace {

// Primary weights of the printable ASCII characters under the user-locale
// comparison of Windows, as measured with CompareStringW: symbols first, in
// this order, then digits, then letters. '-' and '\'' are absent on purpose:
// they weigh only when all else is equal.
constexpr std::string_view kSymbolOrder = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

constexpr int kIgnorable = -1;
constexpr int kDigitBase = 200;
constexpr int kLetterBase = 300;
constexpr int kOtherBase = 1000;

// Latin-1 letters sort with their base letter; the accent only breaks ties.
char BaseLetter(char32_t c) {
  static constexpr std::string_view kBase =  // U+00C0 .. U+00FF, lower-cased
      "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"
      "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";
  if (c < 0xC0 || c > 0xFF) return 0;
  return kBase[c - 0xC0];
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (char c : text) out += static_cast<char32_t>(c);
    return out;
  }
  const std::u16string wide = Utf8ToUtf16(text);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    out += c;
  }
  return out;
}

char32_t Fold(char32_t c) { return ToLowerCodePoint(c); }

int PrimaryWeight(char32_t c) {
  c = Fold(c);
  if (c == '-' || c == '\'') return kIgnorable;
  if (c >= 'a' && c <= 'z') return kLetterBase + static_cast<int>(c - 'a');
  if (c >= '0' && c <= '9') return kDigitBase + static_cast<int>(c - '0');
  if (c < 0x80) {
    const auto pos = kSymbolOrder.find(static_cast<char>(c));
    return pos == std::string_view::npos ? static_cast<int>(c) : 100 + static_cast<int>(pos);
  }
  if (const char base = BaseLetter(c)) return kLetterBase + (base - 'a');
  return kOtherBase + static_cast<int>(c);
}

struct Keys {
  std::vector<int> primary;    // without the ignorable characters
  std::vector<int> secondary;  // folded code points (accents, and the rest)
  std::vector<int> special;    // positions of the ignorable characters
};

Keys MakeKeys(std::string_view text) {
  Keys k;
  int position = 0;
  for (char32_t c : Decode(text)) {
    const int w = PrimaryWeight(c);
    if (w == kIgnorable) {
      k.special.push_back(position * 2 + (c == '-' ? 1 : 0));
    } else {
      k.primary.push_back(w);
      k.secondary.push_back(static_cast<int>(Fold(c)));
    }
    ++position;
  }
  return k;
}

int Compare(const std::vector<int>& a, const std::vector<int>& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The common case without allocations: ASCII has no accents, so equal
// primary weights leave only the hyphens and apostrophes to decide.
int CompareAscii(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (true) {
    while (i < a.size() && PrimaryWeight(static_cast<unsigned char>(a[i])) == kIgnorable) ++i;
    while (j < b.size() && PrimaryWeight(static_cast<unsigned char>(b[j])) == kIgnorable) ++j;
    if (i == a.size() || j == b.size()) break;
    const int wa = PrimaryWeight(static_cast<unsigned char>(a[i])),
              wb = PrimaryWeight(static_cast<unsigned char>(b[j]));
    if (wa != wb) return wa < wb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i != a.size() || j != b.size()) return i == a.size() ? -1 : 1;
  return 2;  // equal so far: the special weights decide
}

}  // namespace

int CompareLikeWindows(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) {
    const int r = CompareAscii(a, b);
    if (r != 2) return r;
  }
  const Keys ka = MakeKeys(a), kb = MakeKeys(b);
  if (int r = Compare(ka.primary, kb.primary)) return r;
  if (int r = Compare(ka.secondary, kb.secondary)) return r;
  // Equal but for hyphens and apostrophes: fewer of them sorts first.
  if (ka.special.size() != kb.special.size()) return ka.special.size() < kb.special.size() ? -1 : 1;
  return Compare(ka.special, kb.special);
}

}  // namespace runvane
