// What both sides of this computer's files share: whole-file reading over
// the side's own file reader, paths, and the kind a folder entry stands for.
#include "platform/local_files.h"

namespace runvane::platform::local {

std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t limit) {
  const auto file = OpenForReading(path);
  if (!file || file->Size() > limit || file->Size() > std::string().max_size()) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(file->Size()), '\0');
  if (!file->ReadAt(0, bytes.size(), bytes.data())) return std::nullopt;
  return bytes;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && joined.back() != '/' && joined.back() != PathSeparator()) joined += PathSeparator();
  joined += name;
  return joined;
}

FileKind KindBehind(const std::string& folder, const FolderEntry& entry) {
  if (entry.kind != FileKind::Link) return entry.kind;
  return KindOf(JoinPath(folder, entry.name));
}

}  // namespace runvane::platform::local
