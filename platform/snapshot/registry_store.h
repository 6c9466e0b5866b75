// An in-memory registry: the keys and values of a snapshot machine.
// Key paths and value names compare case-insensitively, as in Windows;
// subkeys list in name order, values in the order they were first set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "platform/machine.h"

namespace runvane::platform {

class RegistryStore {
  struct Key;
  struct Trees;

 public:
  // A key to write to without walking its path again (the loader sets many
  // values of one key in a row). Valid until the key or a parent is deleted.
  using KeyHandle = Key*;

  RegistryStore();
  RegistryStore(RegistryStore&&) noexcept;
  RegistryStore& operator=(RegistryStore&&) noexcept;
  ~RegistryStore();

  KeyHandle CreateKey(RegRoot root, std::string_view path);
  // The subkey of `parent` with this path (one or more parts), created as needed.
  KeyHandle CreateKey(KeyHandle parent, std::string_view path);
  // Removes the key with all its subkeys and values; a missing key is fine.
  void DeleteKey(RegRoot root, std::string_view path);
  // Creates the key as needed; replaces a value of the same name in place.
  void SetValue(RegRoot root, std::string_view path, std::string_view name, RegValue value);
  void SetValue(KeyHandle key, std::string_view name, RegValue value);
  void DeleteValue(RegRoot root, std::string_view path, std::string_view name);
  void DeleteValue(KeyHandle key, std::string_view name);

  std::optional<RegValue> Value(RegRoot root, std::string_view path, std::string_view name) const;
  std::vector<std::string> SubKeyNames(RegRoot root, std::string_view path) const;
  std::vector<std::string> ValueNames(RegRoot root, std::string_view path) const;

 private:
  const Key* Find(RegRoot root, std::string_view path) const;

  std::unique_ptr<Trees> trees_;
};

}  // namespace runvane::platform
