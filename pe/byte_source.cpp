/*
 * Supplies the bytes behind BoundedReader: FileSource forwards each call to a local readable file,
 * and MemorySource reads from a string_view whose bytes the caller must keep alive.
 */
#include "pe/byte_source.h"

#include <cstring>

#include "platform/local_files.h"

namespace runvane::pe {
namespace {

class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::unique_ptr<platform::local::ReadableFile> file) : file_(std::move(file)) {}
  std::uint64_t Size() const override { return file_->Size(); }
  bool ReadAt(std::uint64_t offset, std::size_t size, std::uint8_t* out) override {
    return file_->ReadAt(offset, size, out);
  }

 private:
  std::unique_ptr<platform::local::ReadableFile> file_;
};

}  // namespace

bool MemorySource::ReadAt(std::uint64_t offset, std::size_t size, std::uint8_t* out) {
  // The size test is written so that offset + size cannot overflow.
  if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
  // A zero-length read copies nothing, so out is not touched.
  if (size) std::memcpy(out, bytes_.data() + offset, size);
  return true;
}

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) {
  auto file = platform::local::OpenForReading(path);
  // A file that cannot be opened gives null, not a source.
  if (!file) return nullptr;
  return std::make_unique<FileSource>(std::move(file));
}

}  // namespace runvane::pe
