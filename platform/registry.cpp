/*
 * Decodes the raw values that Machine::QueryValue returns into UTF-8 text, signed numbers and
 * joined lists. Whenever the value is missing or has another type, it falls back to a default or
 * to 0. String data is first turned back from its UTF-16LE bytes, and the name lists lose any
 * empty names.
 */
#include "platform/registry.h"

#include <algorithm>

#include "common/text.h"

namespace runvane::platform {
namespace {

std::u16string StringData(const RegValue& value) { return Utf16FromLeBytes(value.data); }

std::vector<std::string> WithoutEmpty(std::vector<std::string> names) {
  // Empty names are erased, so callers never get a name that would address the key itself.
  names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
  return names;
}

}  // namespace

std::string RegReadString(const Machine& m, RegRoot root, std::string_view path, std::string_view name,
                          std::string_view defaultText) {
  const auto value = m.QueryValue(root, path, name);
  if (!value || value->type != kRegSz) return std::string(defaultText);
  std::u16string text = StringData(*value);
  // A stored terminator and everything after it are dropped: the data "ab\0cd" reads as "ab".
  if (const auto nul = text.find(u'\0'); nul != std::u16string::npos) text.resize(nul);
  return Utf16ToUtf8(text);
}

std::int32_t RegReadDword(const Machine& m, RegRoot root, std::string_view path, std::string_view name) {
  const auto value = m.QueryValue(root, path, name);
  // Read into a 4-byte buffer: longer data does not fit and reads as 0;
  // shorter data fills only the low bytes of a zeroed buffer.
  if (!value || value->type != kRegDword || value->data.size() > 4) return 0;
  std::uint32_t bits = 0;
  // Bytes are assembled little-endian: 01 02 gives 0x0201 = 513, and FF FF FF FF becomes -1
  // through the signed cast.
  for (std::size_t i = 0; i < value->data.size(); ++i) bits |= static_cast<std::uint32_t>(value->data[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

std::string RegReadMultiString(const Machine& m, RegRoot root, std::string_view path, std::string_view name,
                               std::string_view defaultText) {
  const auto value = m.QueryValue(root, path, name);
  if (!value || value->type != kRegMultiSz) return std::string(defaultText);
  std::u16string text = StringData(*value);
  // The list's double NUL terminator, or a lone final NUL, is removed first, so the NULs that
  // remain separate items: "a\0b\0\0" gives "a" and "b".
  if (text.size() >= 2 && text[text.size() - 1] == u'\0' && text[text.size() - 2] == u'\0') {
    text.resize(text.size() - 2);
  } else if (!text.empty() && text.back() == u'\0') {
    text.pop_back();
  }
  std::string joined;
  std::size_t start = 0;
  // An empty item in the middle gives an empty line: "a\0\0b" gives "a\r\n\r\nb".
  for (std::size_t nul; (nul = text.find(u'\0', start)) != std::u16string::npos; start = nul + 1) {
    joined += Utf16ToUtf8(std::u16string_view(text).substr(start, nul - start));
    joined += "\r\n";
  }
  // The last item has no NUL after it, so it is added after the loop, with no CR LF following.
  joined += Utf16ToUtf8(std::u16string_view(text).substr(start));
  return joined;
}

std::vector<std::string> RegEnumSubKeys(const Machine& m, RegRoot root, std::string_view path) {
  return WithoutEmpty(m.SubKeyNames(root, path));
}

std::vector<std::string> RegEnumValueNames(const Machine& m, RegRoot root, std::string_view path) {
  return WithoutEmpty(m.ValueNames(root, path));
}

}  // namespace runvane::platform
