// This computer's files on Linux: POSIX calls on UTF-8 paths, which are the
// file system's own bytes there.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "platform/local_files.h"

namespace runvane::platform::local {
namespace {

// A Link only comes out of lstat, since stat answers for what a link points to.
FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::File;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISLNK(mode)) return FileKind::Link;
  return FileKind::Other;
}

// Owns one descriptor and closes it when destroyed unless it was released; copying is deleted so
// no descriptor is closed twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, for the caller that needs close's own answer.
  int Close() { return fd_ < 0 ? 0 : ::close(Release()); }
  // Leaves -1 behind, so the destructor and Close then do nothing.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

class PosixFile final : public ReadableFile {
 public:
  PosixFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, std::size_t size, void* out) override {
    // Written so that no sum can wrap: with size_ 100, offset 90 and size 20, 20 > 10 refuses the
    // read.
    if (offset > size_ || size > size_ - offset) return false;
    auto* at = static_cast<char*>(out);
    // pread may return fewer bytes than asked, so it loops; 0 means the file ended before `size`
    // bytes, which fails.
    while (size > 0) {
      const ssize_t got = ::pread(fd_.get(), at, size, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      at += got;
      offset += static_cast<std::uint64_t>(got);
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  Descriptor fd_;
  std::uint64_t size_;
};

// errno's own text, so callers can show the reason beside the number.
WriteOutcome Failed(int error) { return {false, error, std::strerror(error)}; }

// Same retry rules as ReadAt: EINTR retries, a short write continues from where it stopped, and 0
// or another error fails.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

FileKind KindOf(const std::string& path, bool followLinks) {
  struct stat st {};
  const int status = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  return status == 0 ? KindOfMode(st.st_mode) : FileKind::Missing;
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<FolderEntry> entries;
  // readdir returns null both at the end and on an error; only errno, cleared here, tells them
  // apart.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // lstat on the joined path, so links stay Link; an entry removed between readdir and lstat
    // reads as Missing.
    entries.push_back({name, KindOf(JoinPath(folder, name), false)});
  }
  const bool complete = errno == 0;
  ::closedir(dir);
  if (!complete) return std::nullopt;
  return entries;
}

std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) {
  // O_NONBLOCK: a FIFO named as a file must not hang the open; it is then
  // refused as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  // Closes the descriptor on the early return below; Release hands it on only on success.
  Descriptor owner(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  // The size is fixed at open: ReadAt refuses bytes beyond it even if the file grows later.
  return std::make_unique<PosixFile>(owner.Release(), static_cast<std::uint64_t>(st.st_size));
}

WriteOutcome ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  // A fresh name each try, created exclusively: O_EXCL with O_NOFOLLOW never
  // writes through a link someone planted at the temporary name.
  std::random_device random;
  std::string temporary;
  int fd = -1;
  // Up to 16 names: a taken name (EEXIST) tries another, any other error stops at once.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    // For example "report.json.tmp123456", beside the target so the rename stays on one file
    // system.
    temporary = path + ".tmp" + std::to_string(random() % 1000000);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Failed(errno);
  }
  // All 16 names were taken.
  if (fd < 0) return Failed(EEXIST);
  Descriptor file(fd);
  int error = 0;
  // fsync before the rename, so the data is on disk before the target's name points at it.
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
  // A failing close counts as well, but the first error found is the one kept.
  if (file.Close() != 0 && error == 0) error = errno;
  // Renamed only after every step succeeded; rename replaces the target in one step.
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Failed(error);
  }
  return {true, 0, {}};
}

char PathSeparator() { return '/'; }

}  // namespace runvane::platform::local
