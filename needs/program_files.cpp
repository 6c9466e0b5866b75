#include "needs/program_files.h"

#include <algorithm>
#include <filesystem>

namespace runvane::needs {
namespace fs = std::filesystem;
namespace {

fs::path FromUtf8(const std::string& path) { return fs::path(std::u8string(path.begin(), path.end())); }

std::string ToUtf8(const fs::path& path) {
  const auto text = path.filename().u8string();
  return std::string(text.begin(), text.end());
}

// The host file system; `toHost` maps a path the user gave onto it.
class HostFiles final : public ProgramFiles {
 public:
  HostFiles(std::function<std::optional<std::string>(std::string_view)> toHost, char separator)
      : toHost_(std::move(toHost)), separator_(separator) {}

  Kind KindOf(const std::string& path) const override {
    const auto host = Host(path);
    if (!host) return Kind::Missing;
    std::error_code ec;
    const auto status = fs::status(*host, ec);
    if (ec) return Kind::Missing;
    if (fs::is_regular_file(status)) return Kind::File;
    return fs::is_directory(status) ? Kind::Folder : Kind::Missing;
  }

  std::vector<std::string> FileNames(const std::string& folder) const override {
    std::vector<std::string> names;
    const auto host = Host(folder);
    if (!host) return names;
    std::error_code ec;
    for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      if (it->is_regular_file(typeError)) names.push_back(ToUtf8(it->path()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<pe::ByteSource> Open(const std::string& path) const override {
    const auto host = Host(path);
    if (!host) return nullptr;
    const auto text = host->u8string();
    return pe::OpenFileSource(std::string(text.begin(), text.end()));
  }

  char Separator() const override { return separator_; }

 private:
  std::optional<fs::path> Host(const std::string& path) const {
    if (!toHost_) return FromUtf8(path);
    const auto host = toHost_(path);
    if (!host) return std::nullopt;
    return FromUtf8(*host);
  }

  std::function<std::optional<std::string>(std::string_view)> toHost_;
  char separator_;
};

}  // namespace

std::optional<std::string> ProgramFiles::ReadText(const std::string& path, std::size_t limit) const {
  const auto source = Open(path);
  if (!source || source->Size() > limit) return std::nullopt;
  std::string text(static_cast<std::size_t>(source->Size()), '\0');
  if (!source->ReadAt(0, text.size(), reinterpret_cast<std::uint8_t*>(text.data()))) return std::nullopt;
  return text;
}

std::unique_ptr<ProgramFiles> LocalProgramFiles() {
  return std::make_unique<HostFiles>(nullptr, static_cast<char>(fs::path::preferred_separator));
}

std::unique_ptr<ProgramFiles> MountedProgramFiles(
    std::function<std::optional<std::string>(std::string_view)> hostPath) {
  return std::make_unique<HostFiles>(std::move(hostPath), '\\');
}

std::pair<std::string, std::string> SplitPath(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  if (slash == std::string_view::npos) return {".", std::string(path)};
  return {std::string(path.substr(0, slash == 0 ? 1 : slash)), std::string(path.substr(slash + 1))};
}

}  // namespace runvane::needs
