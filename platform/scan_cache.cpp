#include "platform/scan_cache.h"

#include "common/text.h"

namespace runvane::platform {

ScanCache::Key& ScanCache::Find(RegRoot root, std::string_view path) const {
  // "SOFTWARE\Foo\" and "software\foo" name the same key.
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  std::string id = ToLower(path);
  id.insert(0, root == RegRoot::LocalMachine ? "M:" : "U:");
  auto [it, added] = keys_.try_emplace(std::move(id));
  if (added) it->second.reader = Inner().OpenKey(root, path);
  return it->second;
}

std::optional<RegValue> ScanCache::QueryValue(RegRoot root, std::string_view path, std::string_view name) const {
  Key& key = Find(root, path);
  if (!key.reader) return std::nullopt;
  auto [it, added] = key.values.try_emplace(ToLower(name));
  if (added) it->second = key.reader->QueryValue(name);
  return it->second;
}

std::vector<std::string> ScanCache::SubKeyNames(RegRoot root, std::string_view path) const {
  Key& key = Find(root, path);
  if (!key.reader) return {};
  if (!key.subKeys) key.subKeys = key.reader->SubKeyNames();
  return *key.subKeys;
}

std::vector<std::string> ScanCache::ValueNames(RegRoot root, std::string_view path) const {
  Key& key = Find(root, path);
  if (!key.reader) return {};
  if (!key.valueNames) key.valueNames = key.reader->ValueNames();
  return *key.valueNames;
}

bool ScanCache::IsWow64() const {
  if (!wow64_) wow64_ = Inner().IsWow64();
  return *wow64_;
}

std::optional<OsVersionInfo> ScanCache::QueryOsVersion() const {
  if (!version_) version_ = Inner().QueryOsVersion();
  return *version_;
}

std::string ScanCache::WindowsDirectory() const {
  if (!windowsDir_) windowsDir_ = Inner().WindowsDirectory();
  return *windowsDir_;
}

std::optional<std::string> ScanCache::ShellFolderPath(ShellFolder folder) const {
  auto [it, added] = shellFolders_.try_emplace(folder);
  if (added) it->second = Inner().ShellFolderPath(folder);
  return it->second;
}

std::optional<std::uint64_t> ScanCache::FileLength(std::string_view path) const {
  auto [it, added] = fileLengths_.try_emplace(ToLower(path));
  if (added) it->second = Inner().FileLength(path);
  return it->second;
}

bool ScanCache::IsFile(std::string_view path) const {
  auto [it, added] = isFile_.try_emplace(ToLower(path));
  if (added) it->second = Inner().IsFile(path);
  return it->second;
}

}  // namespace runvane::platform
