// The files of the computer this program runs on, by UTF-8 path: the sample
// machines, saved reports and programs that runvane-scan and the runtime
// check read, and the reports they write. (The machine a scan describes is
// platform::Machine, not this.)
//
// Two sides, with what they share in local_files.cpp: local_files_posix.cpp
// on Linux, local_files_win.cpp in the Windows build, on CreateFileW,
// FindFirstFileW, ReadFile and MoveFileExW, which Windows 2000 has. The C++ library's file streams and
// std::filesystem are not used in the Windows build: MinGW-w64 implements
// them on C runtime functions (_fstat64, _wstat64) that Windows 2000's
// msvcrt.dll lacks, and a program importing them does not start there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runvane::platform::local {

enum class FileKind { Missing, File, Folder, Link, Other };

// What is at `path`. With `followLinks` a symbolic link (a reparse point on
// Windows) answers for what it points to, else it is a Link.
FileKind KindOf(const std::string& path, bool followLinks = true);

// An entry of a folder: its name and its own kind (links not followed).
struct FolderEntry {
  std::string name;
  FileKind kind = FileKind::Other;
};

// The entries of a folder, "." and ".." left out, in no set order; none
// when the folder cannot be listed.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder);

// A regular file open for reading at any offset.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies `size` bytes at `offset` into `out`; false when they cannot all be read.
  virtual bool ReadAt(std::uint64_t offset, std::size_t size, void* out) = 0;
};

// Null when `path` is not a regular file or cannot be opened.
std::unique_ptr<ReadableFile> OpenForReading(const std::string& path);

// The whole file, when it can be read and holds at most `limit` bytes.
std::optional<std::string> ReadWholeFile(const std::string& path,
                                         std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

// Writes the whole file or nothing: a new temporary file beside the target
// (created afresh, so a link planted at its name is never followed), moved
// over the target once complete. A failure leaves no temporary file behind
// and the target as it was. `error` is the system's error code (errno, or
// GetLastError on Windows), `errorText` its description.
struct WriteOutcome {
  bool ok = false;
  int error = 0;
  std::string errorText;
};
WriteOutcome ReplaceWholeFile(const std::string& path, std::string_view bytes);

// What an entry of `folder` is, a link followed to what it points to: the
// kind the loader or a reader meets when it opens the name.
FileKind KindBehind(const std::string& folder, const FolderEntry& entry);

// "\\" in the Windows build, "/" on Linux.
char PathSeparator();

// folder + separator + name, with no doubled separator ("C:\" + "a.reg").
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace runvane::platform::local
