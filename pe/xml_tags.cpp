/*
 * Scans XML text for tags without building a tree. ForEachXmlTag finds each "<...>" span, skips
 * comments, processing instructions and declarations, and passes the rest to ParseTag. ParseTag
 * splits out the closing and self-closing marks, the local name and the quoted attributes.
 * XmlAsUtf8 prepares resource bytes for this scan, which works on 8-bit text only.
 */
#include "pe/xml_tags.h"

#include "common/text.h"

namespace runvane::pe {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Keeps what follows the last colon: "a:b:c" gives "c", and a name without a colon is returned
// whole.
std::string LocalName(std::string_view name) {
  const auto colon = name.rfind(':');
  return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

// "name a='1' b="2"" (the inside of a tag without its angle brackets).
XmlTag ParseTag(std::string_view inside) {
  XmlTag tag;
  std::size_t i = 0;
  // A leading slash marks an end tag and a trailing one an empty element; both are taken off
  // before the name is read.
  if (i < inside.size() && inside[i] == '/') {
    tag.closing = true;
    ++i;
  }
  if (!inside.empty() && inside.back() == '/') {
    tag.selfClosing = true;
    inside.remove_suffix(1);
  }
  const std::size_t nameStart = i;
  while (i < inside.size() && !IsSpace(inside[i])) ++i;
  tag.name = LocalName(inside.substr(nameStart, i - nameStart));
  while (i < inside.size()) {
    while (i < inside.size() && IsSpace(inside[i])) ++i;
    const std::size_t keyStart = i;
    while (i < inside.size() && inside[i] != '=' && !IsSpace(inside[i])) ++i;
    const std::string key = LocalName(inside.substr(keyStart, i - keyStart));
    while (i < inside.size() && IsSpace(inside[i])) ++i;
    // A key without '=' is dropped, as is one whose value is unquoted; the loop goes on scanning
    // from the current position.
    if (i >= inside.size() || inside[i] != '=') continue;
    ++i;
    while (i < inside.size() && IsSpace(inside[i])) ++i;
    if (i >= inside.size() || (inside[i] != '"' && inside[i] != '\'')) continue;
    const char quote = inside[i++];
    const std::size_t valueStart = i;
    while (i < inside.size() && inside[i] != quote) ++i;
    // A repeated key keeps its last value; an empty key is not stored.
    if (!key.empty()) tag.attributes[key] = std::string(inside.substr(valueStart, i - valueStart));
    if (i < inside.size()) ++i;
  }
  return tag;
}

}  // namespace

void ForEachXmlTag(std::string_view xml, const std::function<void(const XmlTag&)>& visit) {
  std::size_t i = 0;
  while ((i = xml.find('<', i)) != std::string_view::npos) {
    // A comment may hold '<' and '>', so it is skipped whole up to "-->"; an unclosed comment ends
    // the scan.
    if (xml.substr(i, 4) == "<!--") {
      const auto end = xml.find("-->", i + 4);
      if (end == std::string_view::npos) return;
      i = end + 3;
      continue;
    }
    const auto end = xml.find('>', i + 1);
    // A tag with no closing '>' also ends the scan, and nothing after it is visited.
    if (end == std::string_view::npos) return;
    const std::string_view inside = xml.substr(i + 1, end - i - 1);
    i = end + 1;
    // Skips "<?...?>", "<!DOCTYPE ...>" and the other '!' forms, and an empty "<>".
    if (inside.empty() || inside.front() == '?' || inside.front() == '!') continue;
    visit(ParseTag(inside));
  }
}

std::string XmlAsUtf8(std::string_view bytes) {
  // Only little-endian UTF-16 with the FF FE mark is converted. Each byte pair is low byte first,
  // so 3C 00 gives '<', and an odd final byte is dropped.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xff &&
      static_cast<unsigned char>(bytes[1]) == 0xfe) {
    std::u16string wide;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      wide +=
          static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return Utf16ToUtf8(wide);
  }
  // Any other text, including UTF-16 without a mark, is returned byte for byte.
  if (bytes.substr(0, 3) == "\xef\xbb\xbf") bytes.remove_prefix(3);
  return std::string(bytes);
}

}  // namespace runvane::pe
