// Where a program's bytes come from: a file read piece by piece at the
// offsets asked for (a program is never read whole), or bytes in memory
// (the tests and the fuzzer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runvane::pe {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies `size` bytes at `offset` into `out`; false when they cannot all be read.
  virtual bool ReadAt(std::uint64_t offset, std::size_t size, std::uint8_t* out) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(std::uint64_t offset, std::size_t size, std::uint8_t* out) override;

 private:
  std::string_view bytes_;
};

// A file on this computer's file system, the path in UTF-8. Null when it
// cannot be opened.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path);

}  // namespace runvane::pe
