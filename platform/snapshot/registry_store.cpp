#include "platform/snapshot/registry_store.h"

#include <algorithm>

#include "platform/key_path.h"

namespace runvane::platform {

struct RegistryStore::Key {
  std::string name;  // as first written
  // By lower-cased name, hashed: a CLSID key holds a quarter of a million
  // subkeys, and an ordered map made every insert a walk of its depth.
  std::unordered_map<std::string, std::unique_ptr<Key>> subkeys;
  std::vector<std::pair<std::string, RegValue>> values;
  // Lower-cased name -> place in `values`, built once a key holds many
  // (a SharedDLLs key holds thousands): a lookup stays O(1), not O(n).
  std::unordered_map<std::string, std::size_t> index;

  static constexpr std::size_t kIndexFrom = 16;

  std::size_t FindValue(std::string_view valueName) const {
    if (!index.empty()) {
      const auto it = index.find(ToLower(valueName));
      return it == index.end() ? values.size() : it->second;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (EqualsNoCase(values[i].first, valueName)) return i;
    }
    return values.size();
  }

  void Set(std::string_view valueName, RegValue value) {
    if (const std::size_t at = FindValue(valueName); at < values.size()) {
      values[at].second = std::move(value);
      return;
    }
    values.emplace_back(std::string(valueName), std::move(value));
    if (!index.empty()) {
      index.emplace(ToLower(valueName), values.size() - 1);
    } else if (values.size() >= kIndexFrom) {
      for (std::size_t i = 0; i < values.size(); ++i) index.emplace(ToLower(values[i].first), i);
    }
  }

  void Erase(std::string_view valueName) {
    const std::size_t at = FindValue(valueName);
    if (at == values.size()) return;
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
    if (!index.empty()) {
      index.clear();
      if (values.size() >= kIndexFrom) {
        for (std::size_t i = 0; i < values.size(); ++i) index.emplace(ToLower(values[i].first), i);
      }
    }
  }
};

RegistryStore::RegistryStore() : localMachine_(std::make_unique<Key>()), currentUser_(std::make_unique<Key>()) {}
RegistryStore::RegistryStore(RegistryStore&&) noexcept = default;
RegistryStore& RegistryStore::operator=(RegistryStore&&) noexcept = default;
RegistryStore::~RegistryStore() = default;

const RegistryStore::Key* RegistryStore::Find(RegRoot root, std::string_view path) const {
  const Key* key = root == RegRoot::LocalMachine ? localMachine_.get() : currentUser_.get();
  const bool found = ForEachPart(path, [&](std::string_view part) {
    const auto it = key->subkeys.find(ToLower(part));
    if (it == key->subkeys.end()) return false;
    key = it->second.get();
    return true;
  });
  return found ? key : nullptr;
}

RegistryStore::KeyHandle RegistryStore::CreateKey(RegRoot root, std::string_view path) {
  return CreateKey(root == RegRoot::LocalMachine ? localMachine_.get() : currentUser_.get(), path);
}

RegistryStore::KeyHandle RegistryStore::CreateKey(KeyHandle parent, std::string_view path) {
  Key* key = parent;
  ForEachPart(path, [&](std::string_view part) {
    auto& slot = key->subkeys[ToLower(part)];
    if (!slot) {
      slot = std::make_unique<Key>();
      slot->name = std::string(part);
    }
    key = slot.get();
    return true;
  });
  return key;
}

void RegistryStore::DeleteKey(RegRoot root, std::string_view path) {
  std::vector<std::string_view> parts;
  ForEachPart(path, [&](std::string_view part) {
    parts.push_back(part);
    return true;
  });
  if (parts.empty()) return;
  const std::string last = ToLower(parts.back());
  parts.pop_back();
  Key* parent = root == RegRoot::LocalMachine ? localMachine_.get() : currentUser_.get();
  for (auto part : parts) {
    const auto it = parent->subkeys.find(ToLower(part));
    if (it == parent->subkeys.end()) return;
    parent = it->second.get();
  }
  parent->subkeys.erase(last);
}

void RegistryStore::SetValue(RegRoot root, std::string_view path, std::string_view name, RegValue value) {
  CreateKey(root, path)->Set(name, std::move(value));
}

void RegistryStore::SetValue(KeyHandle key, std::string_view name, RegValue value) { key->Set(name, std::move(value)); }

void RegistryStore::DeleteValue(RegRoot root, std::string_view path, std::string_view name) {
  if (Key* key = const_cast<Key*>(Find(root, path))) key->Erase(name);
}

void RegistryStore::DeleteValue(KeyHandle key, std::string_view name) { key->Erase(name); }

std::optional<RegValue> RegistryStore::Value(RegRoot root, std::string_view path, std::string_view name) const {
  const Key* key = Find(root, path);
  if (!key) return std::nullopt;
  const std::size_t at = key->FindValue(name);
  if (at == key->values.size()) return std::nullopt;
  return key->values[at].second;
}

std::vector<std::string> RegistryStore::SubKeyNames(RegRoot root, std::string_view path) const {
  std::vector<std::string> names;
  if (const Key* key = Find(root, path)) {
    // Name order is the byte order of the lower-cased names: the order of
    // the case-insensitive comparison.
    std::vector<std::pair<std::string_view, std::string_view>> order;
    order.reserve(key->subkeys.size());
    for (const auto& [lowered, sub] : key->subkeys) order.emplace_back(lowered, sub->name);
    std::sort(order.begin(), order.end());
    names.reserve(order.size());
    for (const auto& [lowered, name] : order) names.emplace_back(name);
  }
  return names;
}

std::vector<std::string> RegistryStore::ValueNames(RegRoot root, std::string_view path) const {
  std::vector<std::string> names;
  if (const Key* key = Find(root, path)) {
    for (const auto& [name, value] : key->values) {
      if (!name.empty()) names.push_back(name);
    }
  }
  return names;
}

}  // namespace runvane::platform
