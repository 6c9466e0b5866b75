#include "empty_hive.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace runvane::hivetest {
namespace {

constexpr std::size_t kHeader = 0x1000;  // cell offsets count from the first hbin
constexpr std::size_t kBin = 0x1000;
constexpr std::size_t kRoot = 0x20;  // after the hbin header
constexpr std::string_view kRootName = "ROOT";
constexpr std::size_t kRootCell = 0x58;  // nk header 0x50 + name, rounded to 8
constexpr std::size_t kSecurity = kRoot + kRootCell;
constexpr std::size_t kSecurityCell = 0x30;  // sk header 0x18 + descriptor 20, rounded to 8
constexpr std::size_t kFree = kSecurity + kSecurityCell;

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutText(std::vector<std::uint8_t>& b, std::size_t at, std::string_view text) {
  std::memcpy(b.data() + at, text.data(), text.size());
}
std::uint32_t Used(std::size_t size) { return static_cast<std::uint32_t>(-static_cast<std::int32_t>(size)); }

}  // namespace

bool WriteEmptyHive(const std::string& path) {
  std::vector<std::uint8_t> b(kHeader + kBin, 0);

  // regf header: sequence numbers equal (cleanly written), version 1.3,
  // primary file, direct memory load, root cell, hbin data size.
  PutText(b, 0x00, "regf");
  Put32(b, 0x04, 1);
  Put32(b, 0x08, 1);
  Put32(b, 0x14, 1);
  Put32(b, 0x18, 3);
  Put32(b, 0x1C, 0);
  Put32(b, 0x20, 1);
  Put32(b, 0x24, kRoot);
  Put32(b, 0x28, kBin);
  Put32(b, 0x2C, 1);
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < 0x1FC; at += 4) {
    sum ^= b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
  }
  Put32(b, 0x1FC, sum);

  // hbin header: its offset from the first hbin and its size.
  const std::size_t bin = kHeader;
  PutText(b, bin, "hbin");
  Put32(b, bin + 0x04, 0);
  Put32(b, bin + 0x08, kBin);

  // Root nk: the hive's entry, not deletable, an ASCII name; no subkeys,
  // no values, no class; the security record below.
  const std::size_t nk = bin + kRoot;
  Put32(b, nk, Used(kRootCell));
  PutText(b, nk + 0x04, "nk");
  Put16(b, nk + 0x06, 0x2C);
  Put32(b, nk + 0x20, 0xFFFFFFFF);  // subkey list
  Put32(b, nk + 0x24, 0xFFFFFFFF);  // volatile subkey list
  Put32(b, nk + 0x2C, 0xFFFFFFFF);  // value list
  Put32(b, nk + 0x30, kSecurity);
  Put32(b, nk + 0x34, 0xFFFFFFFF);  // class name
  Put16(b, nk + 0x4C, kRootName.size());
  PutText(b, nk + 0x50, kRootName);

  // sk: a ring of one, used by one key; a self-relative descriptor with an
  // empty (null) DACL.
  const std::size_t sk = bin + kSecurity;
  Put32(b, sk, Used(kSecurityCell));
  PutText(b, sk + 0x04, "sk");
  Put32(b, sk + 0x08, kSecurity);
  Put32(b, sk + 0x0C, kSecurity);
  Put32(b, sk + 0x10, 1);
  Put32(b, sk + 0x14, 20);
  b[sk + 0x18] = 1;             // revision
  Put16(b, sk + 0x1A, 0x8004);  // self-relative, DACL present

  // The rest of the bin is one free cell.
  Put32(b, bin + kFree, static_cast<std::uint32_t>(kBin - kFree));

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace runvane::hivetest
