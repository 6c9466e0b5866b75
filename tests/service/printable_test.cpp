// Text from a stranger made fit for one line: well-formed UTF-8 stays,
// everything else becomes \xHH.
#include "service/printable.h"

#include <gtest/gtest.h>

namespace runvane::service {
namespace {

// One input and the exact text Printable must return for it; `why` is printed beside any mismatch,
// so a failing case names itself.
struct PrintableCase {
  const char* why;
  // A string_view and not a const char*, so a case can hold a NUL byte; the NUL case builds its
  // view with the sv literal, because a view made from a plain literal would stop at the NUL.
  std::string_view text;
  const char* shown;
};

TEST(Printable, KeepsUtf8AndEscapesTheRest) {
  using namespace std::string_view_literals;
  // Literals are split where a letter follows a \x escape, because a hex escape would otherwise
  // swallow a following hex digit such as 'e' or 'b'. The backslash case shows that a backslash is
  // escaped too: "\x41" comes back as "\x5Cx41", so a real escape in the output is never mistaken
  // for text that only looked like one.
  const PrintableCase cases[] = {
      {"plain ASCII", "/?section=odbc&index=2", "/?section=odbc&index=2"},
      {"two-, three- and four-byte characters",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"control bytes and DEL",
       "a\r\n\t\x7F"
       "b",
       "a\\x0D\\x0A\\x09\\x7Fb"},
      {"NUL inside", "a\0b"sv, "a\\x00b"},
      {"escape sequence", "\x1B[31mred", "\\x1B[31mred"},
      {"backslash", "\\x41", "\\x5Cx41"},
      {"lone continuation byte", "\x80", "\\x80"},
      {"byte never in UTF-8", "\xFF\xFE", "\\xFF\\xFE"},
      {"lead byte without its continuation", "\xC3(", "\\xC3("},
      {"sequence cut at the end", "\xE2\x82", "\\xE2\\x82"},
      {"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"overlong three-byte NUL", "\xE0\x80\x80", "\\xE0\\x80\\x80"},
      {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"the replacement character itself", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
  };
  // EXPECT rather than ASSERT, so every wrong case is reported in one run.
  for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.why;
}

}  // namespace
}  // namespace runvane::service
