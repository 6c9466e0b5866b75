#include "platform/snapshot/registry_store.h"

#include <algorithm>

namespace runvane::platform {

struct RegistryStore::Key {
  std::string name;  // as first written
  std::map<std::string, std::unique_ptr<Key>, NoCaseLess> subkeys;
  std::vector<std::pair<std::string, RegValue>> values;

  auto FindValue(std::string_view valueName) {
    return std::find_if(values.begin(), values.end(), [&](const auto& v) { return EqualsNoCase(v.first, valueName); });
  }
};

namespace {

// "SOFTWARE\\Microsoft\\" -> {"SOFTWARE", "Microsoft"}; empty parts vanish.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::min(path.find('\\', start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

RegistryStore::RegistryStore() : localMachine_(std::make_unique<Key>()), currentUser_(std::make_unique<Key>()) {}
RegistryStore::RegistryStore(RegistryStore&&) noexcept = default;
RegistryStore& RegistryStore::operator=(RegistryStore&&) noexcept = default;
RegistryStore::~RegistryStore() = default;

namespace {
// Walks down from `key` along the path; null when a part is missing.
template <class K>
K* Walk(K* key, std::string_view path) {
  for (auto part : SplitPath(path)) {
    const auto it = key->subkeys.find(part);
    if (it == key->subkeys.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}
}  // namespace

const RegistryStore::Key* RegistryStore::Find(RegRoot root, std::string_view path) const {
  return Walk<const Key>(root == RegRoot::LocalMachine ? localMachine_.get() : currentUser_.get(), path);
}

RegistryStore::Key& RegistryStore::Create(RegRoot root, std::string_view path) {
  Key* key = root == RegRoot::LocalMachine ? localMachine_.get() : currentUser_.get();
  for (auto part : SplitPath(path)) {
    auto& slot = key->subkeys[std::string(part)];
    if (!slot) {
      slot = std::make_unique<Key>();
      slot->name = std::string(part);
    }
    key = slot.get();
  }
  return *key;
}

void RegistryStore::CreateKey(RegRoot root, std::string_view path) { Create(root, path); }

void RegistryStore::DeleteKey(RegRoot root, std::string_view path) {
  auto parts = SplitPath(path);
  if (parts.empty()) return;
  const auto last = parts.back();
  parts.pop_back();
  Key* parent = root == RegRoot::LocalMachine ? localMachine_.get() : currentUser_.get();
  for (auto part : parts) {
    const auto it = parent->subkeys.find(part);
    if (it == parent->subkeys.end()) return;
    parent = it->second.get();
  }
  const auto it = parent->subkeys.find(last);
  if (it != parent->subkeys.end()) parent->subkeys.erase(it);
}

void RegistryStore::SetValue(RegRoot root, std::string_view path, std::string_view name, RegValue value) {
  Key& key = Create(root, path);
  if (auto it = key.FindValue(name); it != key.values.end()) {
    it->second = std::move(value);
  } else {
    key.values.emplace_back(std::string(name), std::move(value));
  }
}

void RegistryStore::DeleteValue(RegRoot root, std::string_view path, std::string_view name) {
  if (Key* key = Walk(root == RegRoot::LocalMachine ? localMachine_.get() : currentUser_.get(), path)) {
    if (auto it = key->FindValue(name); it != key->values.end()) key->values.erase(it);
  }
}

std::optional<RegValue> RegistryStore::Value(RegRoot root, std::string_view path, std::string_view name) const {
  const Key* key = Find(root, path);
  if (!key) return std::nullopt;
  for (const auto& [valueName, value] : key->values) {
    if (EqualsNoCase(valueName, name)) return value;
  }
  return std::nullopt;
}

std::vector<std::string> RegistryStore::SubKeyNames(RegRoot root, std::string_view path) const {
  std::vector<std::string> names;
  if (const Key* key = Find(root, path)) {
    for (const auto& [lowered, sub] : key->subkeys) names.push_back(sub->name);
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
