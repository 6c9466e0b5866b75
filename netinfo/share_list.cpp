/*
 * Builds the "Network Shares" text from Machine::Shares. Each record's name and path have their
 * control characters turned into blanks, and its type becomes a word. Empty or near-empty results
 * become a fixed message.
 */
#include "netinfo/share_list.h"

#include "common/text.h"

namespace runvane::netinfo {
namespace {

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // Counts code points, not bytes; the loop assumes NextCodePoint moves i past one code point.
  for (std::size_t i = 0; i < text.size(); ++count) NextCodePoint(text, i);
  return count;
}

}  // namespace

std::string ShareTypeText(std::uint32_t type) {
  // Bit 31 is tested before the switch, so 0x80000000 (a special disk share) gives "Admin", not
  // "Disk".
  if ((type & 0x80000000u) != 0) return "Admin";
  switch (type) {
    case 0:
      return "Disk";
    case 1:
      return "Printer";
    case 2:
      return "CommDev";
    case 3:
      return "Ipc";
    default:
      return "Undefined";
  }
}

std::string BlankControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = NextCodePoint(text, i);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      out += ' ';
    } else {
      // The code point's original bytes are copied unchanged, so multi-byte characters stay as
      // they were.
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

std::string BuildShareList(const platform::Machine& m, const platform::WmiItemHook& afterEachShare) {
  const auto shares = m.Shares(afterEachShare);
  std::string text;
  if (shares) {
    for (const platform::ShareRecord& share : *shares) {
      std::string path = BlankControlCharacters(share.path);
      // A path of fewer than 3 characters after trimming, such as the empty path of IPC$, is shown
      // as "Unknown".
      if (CharacterCount(TrimSpaces(path)) < 3) path = "Unknown";
      text += "\xE2\x80\xA2 " + BlankControlCharacters(share.name) + " {" + ShareTypeText(share.type) + "} [" + path +
              "]\r\n";
    }
  }
  // When the enumeration is refused, shares is empty, the text stays "" and this message is
  // returned.
  if (CharacterCount(TrimSpaces(text)) <= 3) return "No Shared resources found!";
  return text;
}

}  // namespace runvane::netinfo
