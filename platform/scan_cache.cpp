/*
 * Wraps another machine and remembers its registry and file answers in maps keyed by lower-cased
 * text, so that repeated reads within one scan come from memory. Every registry read first gets a
 * Key through Find, which opens the key once with the inner OpenKey. Values, subkey names and
 * value names are then read from that reader when first asked for and kept, misses included.
 * Lookups build their key text in the shared mutable buffer lowered_ and search with a view of it,
 * so a hit allocates nothing. Calls must therefore not overlap.
 */
#include "platform/scan_cache.h"

#include "common/text.h"

namespace runvane::platform {

std::string_view ScanCache::Lowered(std::string_view prefix, std::string_view text) const {
  // The buffer is overwritten on every call, so a returned view is valid only until the next
  // Lowered.
  lowered_.assign(prefix);
  AppendLower(lowered_, text);
  return lowered_;
}

// The entry for `text` under `prefix`, case ignored; `read` fills a new one.
template <typename T, typename Read>
T& ScanCache::Remember(ByLowered<T>& map, std::string_view prefix, std::string_view text, Read read) const {
  const std::string_view id = Lowered(prefix, text);
  if (auto it = map.find(id); it != map.end()) return it->second;
  // The key text is copied into the map before `read` runs, so a read that goes back through the
  // cache and reuses lowered_ cannot change it; the returned reference survives later inserts,
  // because unordered_map nodes do not move.
  T& entry = map.emplace(std::string(id), T{}).first->second;
  read(entry);
  return entry;
}

ScanCache::Key& ScanCache::Find(RegRoot root, std::string_view path) const {
  // "SOFTWARE\Foo\" and "software\foo" name the same key.
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  // "M:" and "U:" keep the two roots apart. A key that cannot be opened is kept with a null
  // reader, so it is not tried again.
  return Remember(keys_, root == RegRoot::LocalMachine ? "M:" : "U:", path,
                  [&](Key& key) { key.reader = Inner().OpenKey(root, path); });
}

std::optional<RegValue> ScanCache::QueryValue(RegRoot root, std::string_view path, std::string_view name) const {
  Key& key = Find(root, path);
  if (!key.reader) return std::nullopt;
  // Value names are matched with case ignored, and a missing value is kept as an empty optional,
  // so it is asked for only once.
  return Remember(key.values, {}, name, [&](std::optional<RegValue>& v) { v = key.reader->QueryValue(name); });
}

std::vector<std::string> ScanCache::SubKeyNames(RegRoot root, std::string_view path) const {
  Key& key = Find(root, path);
  if (!key.reader) return {};
  // Each list is read once per key and copied out on every call.
  if (!key.subKeys) key.subKeys = key.reader->SubKeyNames();
  return *key.subKeys;
}

std::vector<std::string> ScanCache::ValueNames(RegRoot root, std::string_view path) const {
  Key& key = Find(root, path);
  if (!key.reader) return {};
  if (!key.valueNames) key.valueNames = key.reader->ValueNames();
  return *key.valueNames;
}

void ScanCache::ForEachSubKeyString(RegRoot root, std::string_view path, std::string_view name,
                                    const SubKeyStringVisit& visit) const {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  std::string prefix = root == RegRoot::LocalMachine ? "M:" : "U:";
  AppendLower(prefix, name);
  // The NUL between the name and the path keeps two different name and path pairs from ever making
  // the same text.
  prefix += '\0';  // no value name holds one
  const auto& walk = Remember(walks_, prefix, path, [&](auto& subKeys) {
    // The base walk runs once for this root, path and name, and each subkey is recorded with its
    // text in order; later walks replay the record and never reach the registry.
    Machine::ForEachSubKeyString(
        root, path, name, [&](const std::string& sub, const std::string& text) { subKeys.emplace_back(sub, text); });
  });
  for (const auto& [sub, text] : walk) visit(sub, text);
}

bool ScanCache::IsWow64() const {
  if (!wow64_) wow64_ = Inner().IsWow64();
  return *wow64_;
}

std::optional<OsVersionInfo> ScanCache::QueryOsVersion() const {
  if (!version_) version_ = Inner().QueryOsVersion();
  // The nested optional remembers a failed version query as well as a successful one.
  return *version_;
}

std::string ScanCache::WindowsDirectory() const {
  if (!windowsDir_) windowsDir_ = Inner().WindowsDirectory();
  return *windowsDir_;
}

std::optional<std::string> ScanCache::ShellFolderPath(ShellFolder folder) const {
  auto [it, added] = shellFolders_.try_emplace(folder);
  // A failed query is kept as an empty optional, so each folder is asked for only once.
  if (added) it->second = Inner().ShellFolderPath(folder);
  return it->second;
}

std::optional<std::uint64_t> ScanCache::FileLength(std::string_view path) const {
  return Remember(fileLengths_, {}, path, [&](std::optional<std::uint64_t>& v) { v = Inner().FileLength(path); });
}

bool ScanCache::IsFile(std::string_view path) const {
  return Remember(isFile_, {}, path, [&](bool& v) { v = Inner().IsFile(path); });
}

}  // namespace runvane::platform
