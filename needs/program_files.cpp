/*
 * Gives the runtime check one file interface over two places: paths of this computer, and Windows
 * paths of a mounted disk that a caller's function maps onto this computer. HostFiles serves both.
 * With no mapping function, a path is used as given. A path the function cannot map reads as
 * missing, as an empty folder, or as a file that cannot be opened. ReadText is shared by every
 * implementation and builds on Open to read a whole small file.
 */
#include "needs/program_files.h"

#include <algorithm>

#include "platform/local_files.h"

namespace runvane::needs {
namespace local = platform::local;
namespace {

// The files of this computer; `toHost` maps a path the user gave onto it.
class HostFiles final : public ProgramFiles {
 public:
  HostFiles(std::function<std::optional<std::string>(std::string_view)> toHost, char separator)
      : toHost_(std::move(toHost)), separator_(separator) {}

  Kind KindOf(const std::string& path) const override {
    const auto host = Host(path);
    // A path that maps nowhere is Missing, just like one absent on disk.
    if (!host) return Kind::Missing;
    switch (local::KindOf(*host)) {
      case local::FileKind::File:
        return Kind::File;
      case local::FileKind::Folder:
        return Kind::Folder;
      // Any other kind the local call reports also counts as Missing.
      default:
        return Kind::Missing;
    }
  }

  std::vector<std::string> FileNames(const std::string& folder) const override {
    std::vector<std::string> names;
    const auto host = Host(folder);
    if (!host) return names;
    // A folder that cannot be listed gives no names instead of an error; an entry is kept only
    // when KindBehind reports File for it.
    for (const auto& entry : local::ListFolder(*host).value_or(std::vector<local::FolderEntry>{})) {
      if (local::KindBehind(*host, entry) == local::FileKind::File) names.push_back(entry.name);
    }
    // Sorted so that names come in name order, whatever order the listing returns them in.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<pe::ByteSource> Open(const std::string& path) const override {
    const auto host = Host(path);
    if (!host) return nullptr;
    return pe::OpenFileSource(*host);
  }

  char Separator() const override { return separator_; }

 private:
  std::optional<std::string> Host(const std::string& path) const {
    // An empty function means paths of this computer, which are passed on unchanged.
    if (!toHost_) return path;
    return toHost_(path);
  }

  std::function<std::optional<std::string>(std::string_view)> toHost_;
  char separator_;
};

}  // namespace

std::optional<std::string> ProgramFiles::ReadText(const std::string& path, std::size_t limit) const {
  const auto source = Open(path);
  // The size check comes before the buffer is made, so the buffer is never bigger than `limit`; a
  // short or failed read also returns empty.
  if (!source || source->Size() > limit) return std::nullopt;
  std::string text(static_cast<std::size_t>(source->Size()), '\0');
  if (!source->ReadAt(0, text.size(), reinterpret_cast<std::uint8_t*>(text.data()))) return std::nullopt;
  return text;
}

std::unique_ptr<ProgramFiles> LocalProgramFiles() {
  // A null mapping makes Host pass paths through unchanged, joined with this computer's own
  // separator.
  return std::make_unique<HostFiles>(nullptr, local::PathSeparator());
}

std::unique_ptr<ProgramFiles> MountedProgramFiles(
    std::function<std::optional<std::string>(std::string_view)> hostPath) {
  // Mounted paths are Windows paths, so they are joined with a backslash whatever this computer
  // uses.
  return std::make_unique<HostFiles>(std::move(hostPath), '\\');
}

std::pair<std::string, std::string> SplitPath(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  if (slash == std::string_view::npos) return {".", std::string(path)};
  // The last "/" or "\" splits the path. A path with neither lies in ".". A slash at position 0
  // keeps the root: "/a.exe" -> {"/", "a.exe"}, and "C:\a.exe" -> {"C:", "a.exe"}.
  return {std::string(path.substr(0, slash == 0 ? 1 : slash)), std::string(path.substr(slash + 1))};
}

}  // namespace runvane::needs
