#include "platform/snapshot/name_table.h"

#include <algorithm>

namespace runvane::platform {

namespace {

// 'A'..'Z' in all eight bytes at once get their 0x20 bit; other bytes,
// whatever they are, stay as they were.
std::uint64_t LowerAsciiLetters(std::uint64_t bytes) {
  const std::uint64_t low7 = bytes & 0x7f7f7f7f7f7f7f7fu;
  const std::uint64_t upper =
      ((low7 + 0x3f3f3f3f3f3f3f3fu) ^ (low7 + 0x2525252525252525u)) & ~bytes & 0x8080808080808080u;
  return bytes | (upper >> 2);
}

std::uint64_t Mix(std::string_view bytes) {
  std::uint64_t h = bytes.size() * 0x9e3779b97f4a7c15u;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t lane;
    std::memcpy(&lane, bytes.data() + i, 8);
    h = (h ^ LowerAsciiLetters(lane)) * 0xff51afd7ed558ccdu;
    h ^= h >> 32;
  }
  std::uint64_t tail = 0;
  if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  h = (h ^ LowerAsciiLetters(tail)) * 0xc4ceb9fe1a85ec53u;
  return h ^ (h >> 29);
}

}  // namespace

std::uint64_t NoCaseHash(std::string_view name) {
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? Mix(name) : Mix(ToLower(name));
}

}  // namespace runvane::platform
