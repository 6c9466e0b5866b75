#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/atomic_file.h"

namespace runvane {

AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // mkostemp makes the file with O_EXCL under a random name: a link already
  // standing at any name is never followed.
  std::vector<char> name(path.begin(), path.end());
  for (const char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return {false, std::strerror(errno)};
  const auto failed = [&](int error) {
    close(fd);
    unlink(name.data());
    return AtomicWriteResult{false, std::strerror(error)};
  };
  // The permissions a new file gets (0600 from mkostemp otherwise).
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) return failed(errno);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0) return failed(errno);
  if (close(fd) != 0) {
    const int error = errno;
    unlink(name.data());
    return {false, std::strerror(error)};
  }
  if (std::rename(name.data(), path.c_str()) != 0) {
    const int error = errno;
    unlink(name.data());
    return {false, std::strerror(error)};
  }
  return {true, {}};
}

}  // namespace runvane
