// An in-memory registry: the keys and values of a snapshot machine.
// Key paths and value names compare case-insensitively, as in Windows;
// subkeys list in name order, values in the order they were first set.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "platform/machine.h"

namespace runvane::platform {

class RegistryStore {
 public:
  RegistryStore();
  RegistryStore(RegistryStore&&) noexcept;
  RegistryStore& operator=(RegistryStore&&) noexcept;
  ~RegistryStore();

  void CreateKey(RegRoot root, std::string_view path);
  // Removes the key with all its subkeys and values; a missing key is fine.
  void DeleteKey(RegRoot root, std::string_view path);
  // Creates the key as needed; replaces a value of the same name in place.
  void SetValue(RegRoot root, std::string_view path, std::string_view name, RegValue value);
  void DeleteValue(RegRoot root, std::string_view path, std::string_view name);

  std::optional<RegValue> Value(RegRoot root, std::string_view path, std::string_view name) const;
  std::vector<std::string> SubKeyNames(RegRoot root, std::string_view path) const;
  std::vector<std::string> ValueNames(RegRoot root, std::string_view path) const;

 private:
  struct Key;
  const Key* Find(RegRoot root, std::string_view path) const;
  Key& Create(RegRoot root, std::string_view path);

  std::unique_ptr<Key> localMachine_;
  std::unique_ptr<Key> currentUser_;
};

}  // namespace runvane::platform
