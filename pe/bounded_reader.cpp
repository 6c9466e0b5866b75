/*
 * Serves every checked read from 4096-byte blocks, kept by block number for the reader's life.
 * Copy checks the whole range with Has and then copies it block by block. Block fetches a block
 * from the source the first time it is needed. The typed reads build little-endian numbers on top
 * of Copy, and CString walks blocks until it finds a NUL.
 */
#include "pe/bounded_reader.h"

#include <algorithm>
#include <cstring>

namespace runvane::pe {

// Because it is noreturn, callers such as Tables::Value need no return after calling it.
void ThrowReadFault(std::string message) { throw ReadFault{std::move(message)}; }

const std::vector<std::uint8_t>& BoundedReader::Block(std::uint64_t index, const char* what) {
  auto it = blocks_.find(index);
  if (it != blocks_.end()) return it->second;
  const std::uint64_t start = index * kBlock;
  // The last block may be short: in a 10000-byte file, block 2 starts at 8192 and holds 1808
  // bytes. Callers only ask for blocks of offsets below size_, so start never passes size_.
  const auto length = static_cast<std::size_t>(std::min(kBlock, size_ - start));
  std::vector<std::uint8_t> block(length);
  if (!source_.ReadAt(start, length, block.data())) ThrowReadFault(std::string("cannot read the ") + what);
  // Map elements keep their addresses when the map rehashes, so references returned earlier stay
  // valid as more blocks are added.
  return blocks_.emplace(index, std::move(block)).first->second;
}

void BoundedReader::Copy(std::uint64_t offset, std::size_t size, std::uint8_t* out, const char* what) {
  if (!Has(offset, size)) ThrowReadFault(std::string("truncated ") + what);
  while (size > 0) {
    const auto& block = Block(offset / kBlock, what);
    const auto within = static_cast<std::size_t>(offset % kBlock);
    // A range may span blocks: 4 bytes at 4094 take 2 bytes from block 0 and then 2 from block 1.
    const std::size_t n = std::min(size, block.size() - within);
    std::memcpy(out, block.data() + within, n);
    out += n;
    offset += n;
    size -= n;
  }
}

std::vector<std::uint8_t> BoundedReader::Bytes(std::uint64_t offset, std::size_t size, const char* what) {
  // The range is checked before the vector is made, so a huge size faults without allocating.
  if (!Has(offset, size)) ThrowReadFault(std::string("truncated ") + what);
  std::vector<std::uint8_t> out(size);
  Copy(offset, size, out.data(), what);
  return out;
}

std::uint8_t BoundedReader::U8(std::uint64_t offset, const char* what) {
  std::uint8_t b = 0;
  Copy(offset, 1, &b, what);
  return b;
}

std::uint16_t BoundedReader::U16(std::uint64_t offset, const char* what) {
  std::uint8_t b[2];
  Copy(offset, 2, b, what);
  // Little-endian: bytes 4C 01 give 0x014C.
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t BoundedReader::U32(std::uint64_t offset, const char* what) {
  std::uint8_t b[4];
  Copy(offset, 4, b, what);
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint64_t BoundedReader::U64(std::uint64_t offset, const char* what) {
  // The low word comes first at offset, then the high word at offset + 4.
  return U32(offset, what) | static_cast<std::uint64_t>(U32(offset + 4, what)) << 32;
}

std::string BoundedReader::CString(std::uint64_t offset, std::size_t limit, const char* what) {
  std::string text;
  while (true) {
    // Reaching the end of the file before a NUL is a truncation.
    if (offset >= size_) ThrowReadFault(std::string("truncated ") + what);
    const auto& block = Block(offset / kBlock, what);
    const auto within = static_cast<std::size_t>(offset % kBlock);
    const auto* begin = block.data() + within;
    const auto* end = block.data() + block.size();
    const auto* nul = std::find(begin, end, std::uint8_t{0});
    text.append(begin, nul);
    // The limit is checked after each append, so with limit 1024 a name of 1024 bytes passes and
    // one of 1025 faults.
    if (text.size() > limit) ThrowReadFault(std::string("damaged ") + what + " (a name without its end)");
    if (nul != end) return text;
    offset += static_cast<std::uint64_t>(end - begin);
  }
}

}  // namespace runvane::pe
