// A machine that remembers the registry and file answers of another for the
// length of one scan (facts are not the scan's and pass through). The detectors walk the uninstall roots about a dozen
// times and read the same values again and again; through this layer each key is opened once, each value and list read
// once, and each file probed once. It is made at the start of a scan and dropped at its end, so a rescan sees every
// change.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/text.h"
#include "platform/forwarding_machine.h"

namespace runvane::platform {

class ScanCache final : public ForwardingMachine {
 public:
  explicit ScanCache(const Machine& inner) : ForwardingMachine(inner) {}
  ScanCache(const ScanCache&) = delete;
  ScanCache& operator=(const ScanCache&) = delete;

  std::optional<RegValue> QueryValue(RegRoot root, std::string_view path, std::string_view name) const override;
  std::vector<std::string> SubKeyNames(RegRoot root, std::string_view path) const override;
  std::vector<std::string> ValueNames(RegRoot root, std::string_view path) const override;
  void ForEachSubKeyString(RegRoot root, std::string_view path, std::string_view name,
                           const SubKeyStringVisit& visit) const override;
  bool IsWow64() const override;
  std::optional<OsVersionInfo> QueryOsVersion() const override;
  std::string WindowsDirectory() const override;
  std::optional<std::string> ShellFolderPath(ShellFolder folder) const override;
  std::optional<std::uint64_t> FileLength(std::string_view path) const override;
  bool IsFile(std::string_view path) const override;

 private:
  struct Key {
    std::unique_ptr<RegKeyReader> reader;  // null: the key cannot be opened
    std::optional<std::vector<std::string>> subKeys;
    std::optional<std::vector<std::string>> valueNames;
    std::unordered_map<std::string, std::optional<RegValue>, TextHash, std::equal_to<>> values;  // by lower-cased name
  };
  // Maps by lowered text, looked up through `lowered_`, a buffer kept for
  // the scan: a repeated read allocates nothing.
  template <typename T>
  using ByLowered = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;
  std::string_view Lowered(std::string_view prefix, std::string_view text) const;
  template <typename T, typename Read>
  T& Remember(ByLowered<T>& map, std::string_view prefix, std::string_view text, Read read) const;
  Key& Find(RegRoot root, std::string_view path) const;

  mutable std::string lowered_;
  mutable ByLowered<Key> keys_;  // by root and lower-cased path
  // Walks of a key's subkeys with one string value each, in order: by root,
  // value name and path, lower-cased.
  mutable ByLowered<std::vector<std::pair<std::string, std::string>>> walks_;
  mutable std::optional<bool> wow64_;
  mutable std::optional<std::optional<OsVersionInfo>> version_;
  mutable std::optional<std::string> windowsDir_;
  mutable std::map<ShellFolder, std::optional<std::string>> shellFolders_;
  mutable ByLowered<std::optional<std::uint64_t>> fileLengths_;
  mutable ByLowered<bool> isFile_;
};

}  // namespace runvane::platform
