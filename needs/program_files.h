// The files the runtime check reads: the programs named on the command
// line, their folders, and the .config and .runtimeconfig.json beside them.
// On this computer's file system, or a Windows disk mounted on it (the
// offline installation of --windows-root, whose paths are Windows paths).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pe/byte_source.h"

namespace runvane::needs {

class ProgramFiles {
 public:
  virtual ~ProgramFiles() = default;
  enum class Kind { Missing, File, Folder };
  virtual Kind KindOf(const std::string& path) const = 0;
  // The names of the files (not folders) in a folder, in name order.
  virtual std::vector<std::string> FileNames(const std::string& folder) const = 0;
  virtual std::unique_ptr<pe::ByteSource> Open(const std::string& path) const = 0;
  // The whole file when it is at most `limit` bytes, else empty.
  std::optional<std::string> ReadText(const std::string& path, std::size_t limit) const;
  // The separator paths are joined with: "\\" for Windows paths.
  virtual char Separator() const = 0;
};

// Paths of this computer, as given.
std::unique_ptr<ProgramFiles> LocalProgramFiles();

// Windows paths of a mounted installation; `hostPath` says where one lies
// on this computer (empty: not on that disk).
std::unique_ptr<ProgramFiles> MountedProgramFiles(std::function<std::optional<std::string>(std::string_view)> hostPath);

// "C:\Games\Example.exe" -> {"C:\Games", "Example.exe"}; either separator.
std::pair<std::string, std::string> SplitPath(std::string_view path);

}  // namespace runvane::needs
