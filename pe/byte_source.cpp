#include "pe/byte_source.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace runvane::pe {
namespace {

class FileSource final : public ByteSource {
 public:
  FileSource(std::ifstream file, std::uint64_t size) : file_(std::move(file)), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, std::size_t size, std::uint8_t* out) override {
    if (offset > size_ || size > size_ - offset) return false;
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(file_.gcount()) == size;
  }

 private:
  std::ifstream file_;
  std::uint64_t size_;
};

}  // namespace

bool MemorySource::ReadAt(std::uint64_t offset, std::size_t size, std::uint8_t* out) {
  if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
  if (size) std::memcpy(out, bytes_.data() + offset, size);
  return true;
}

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) {
  const std::filesystem::path p(std::u8string(path.begin(), path.end()));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return nullptr;
  const auto size = std::filesystem::file_size(p, ec);
  if (ec) return nullptr;
  std::ifstream file(p, std::ios::binary);
  if (!file) return nullptr;
  return std::make_unique<FileSource>(std::move(file), size);
}

}  // namespace runvane::pe
