/*
 * Gives what WideCharToMultiByte would for the two code pages it knows: 65001 re-encodes UTF-8
 * through UTF-16, 1252 maps through Utf8ToCp1252, and any other passes the text through, marked
 * lossy.
 */
#include "desktop/code_page.h"

#include "common/text.h"

namespace runvane::desktop {

bool IsKnownCodePage(unsigned codePage) { return codePage == 1252 || codePage == 65001; }

AnsiText EncodeForCodePage(std::string_view utf8, unsigned codePage) {
  AnsiText out;
  if (codePage == 65001) {
    out.bytes = Utf16ToUtf8(Utf8ToUtf16(utf8));  // malformed bytes become U+FFFD, as Windows converts
    return out;
  }
  if (codePage == 1252) {
    out.lossless = Utf8ToCp1252(utf8, out.bytes);
    return out;
  }
  out.bytes = std::string(utf8);
  out.lossless = false;
  return out;
}

}  // namespace runvane::desktop
