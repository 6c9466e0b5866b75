/*
 * Turns the names given into report files, and each file into a checked Snapshot. ReportFiles
 * expands folders through Walk, which gathers *.json regular files recursively and records
 * unreadable folders and odd entries as problems; plain names pass through unchecked.
 * ReadSnapshotFile opens one file and confirms it is a regular file within the size limit. It then
 * reads the file and hands its bytes to CheckReport, with the file's stem and modification time as
 * fallbacks.
 */
#include "fleet/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "fleet/shown_text.h"

namespace runvane::fleet {
namespace {

namespace fs = std::filesystem;

// Owns one open file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a folder";
  return "no regular file";
}

bool IsJsonName(const fs::path& p) {
  std::string ext = p.extension().string();
  // The extension is matched without regard to case, so "A.JSON" counts.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".json";
}

// The *.json files under `folder`, every folder that cannot be read named.
void Walk(const fs::path& folder, std::vector<fs::path>& found, std::vector<std::string>& problems) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) {
    problems.push_back(ShownPath(folder) + ": cannot be read: " + ec.message());
    return;
  }
  std::vector<fs::path> folders;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code kind;
    // A symbolic link to a folder is not entered; a link named *.json that leads to a folder is
    // reported below as a folder.
    if (it->is_directory(kind) && !it->is_symlink(kind)) {
      folders.push_back(p);
    } else if (IsJsonName(p)) {
      if (it->is_regular_file(kind)) {
        found.push_back(p);
      } else {
        struct stat st {};
        // stat follows the link, so when it fails the entry is reported as a broken link.
        const bool exists = stat(p.c_str(), &st) == 0;
        problems.push_back(ShownPath(p) + ": " + (exists ? std::string("is ") + KindOf(st.st_mode) : "a broken link") +
                           ", skipped");
      }
    }
  }
  if (ec) problems.push_back(ShownPath(folder) + ": cannot be read to the end: " + ec.message());
  std::sort(folders.begin(), folders.end());
  // Subfolders are walked after this folder's files, in path order.
  for (const auto& f : folders) Walk(f, found, problems);
}

}  // namespace

std::string ShownPath(const fs::path& path) { return EscapeControls(path.string()); }

ReadSnapshot ReadSnapshotFile(const fs::path& file, std::time_t now, const ReportLimits& limits) {
  ReadSnapshot result;
  const auto fail = [&](const std::string& why) {
    result.error = ShownPath(file) + ": " + why;
    return result;
  };
  // Not blocking: a FIFO opens at once and is refused below.
  const FileDescriptor fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    return fail(errno == ENOENT ? std::string("no such file or folder")
                                : std::string("cannot be read: ") + std::strerror(errno));
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
  // fstat on the open descriptor checks the very file that is read, not whatever the path names by
  // then.
  if (!S_ISREG(st.st_mode)) return fail(std::string("is ") + KindOf(st.st_mode));
  const auto limit = limits.maxFileBytes;
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    return fail("is larger than " + std::to_string(limit) + " bytes (--max-report-size)");
  }
  // One byte past the limit tells a file that grew since fstat.
  std::string bytes(
      static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, static_cast<std::uint64_t>(st.st_size) + 1)), '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t n = read(fd.get(), bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  const ReportFallbacks fallbacks{file.stem().string(), UtcTimeText(st.st_mtim.tv_sec)};
  CheckedReport checked = CheckReport(bytes, fallbacks, now, limits);
  // The error may quote text from the report, so its control characters are escaped as well.
  if (!checked.ok) return fail(EscapeControls(checked.error));
  result.snapshot = std::move(checked.snapshot);
  result.snapshot.source = file.string();
  result.ok = true;
  return result;
}

std::vector<fs::path> ReportFiles(const std::vector<std::string>& names, std::vector<std::string>& problems) {
  std::vector<fs::path> files;
  for (const auto& name : names) {
    std::error_code ec;
    if (fs::is_directory(fs::status(name, ec))) {
      std::vector<fs::path> found;
      Walk(name, found, problems);
      // The files are sorted over the whole tree, so they come in full path order whatever order
      // Walk met them in.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.emplace_back(name);  // read, or refused with its reason, as a report
    }
  }
  return files;
}

}  // namespace runvane::fleet
