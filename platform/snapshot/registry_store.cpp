#include "platform/snapshot/registry_store.h"

#include <algorithm>
#include <cstring>
#include <memory_resource>

#include "platform/key_path.h"
#include "platform/snapshot/arena_blocks.h"
#include "platform/snapshot/name_table.h"

namespace runvane::platform {

namespace {

struct StoredValue {
  std::string_view name;
  const std::uint8_t* data;
  std::uint32_t size;
  std::uint32_t type;
  StoredValue* next;  // values keep the order they were first set in
};

}  // namespace

struct RegistryStore::Key {
  std::string_view name;              // as first written
  NameTable<Key>* subkeys = nullptr;  // made with the first subkey
  StoredValue* first = nullptr;
  StoredValue* last = nullptr;
  NameTable<StoredValue>* index = nullptr;  // made once the key holds many values
  std::size_t valueCount = 0;
};

// Everything a store holds lives in one arena that grows in large blocks
// and goes back whole with the store. A 50 MB export holds millions of
// small names and values; one allocation each made the loader spend most
// of its time in the allocator and in page faults. Nothing is freed piece
// by piece: a deleted key or a replaced value stays in the arena until the
// store goes, which a loader that mostly adds can afford.
struct RegistryStore::Trees {
  // Above this many values a key looks names up by hash (a SharedDLLs key
  // holds thousands), below it by walking them.
  static constexpr std::size_t kIndexFrom = 16;

  ArenaBlocks blocks;
  std::pmr::monotonic_buffer_resource arena{ArenaBlocks::kHugeBlock, &blocks};
  Key* localMachine = Make<Key>();
  Key* currentUser = Make<Key>();

  template <class T, class... Args>
  T* Make(Args&&... args) {
    return std::pmr::polymorphic_allocator<>(&arena).new_object<T>(std::forward<Args>(args)...);
  }

  std::string_view Copy(std::string_view text) {
    if (text.empty()) return {};
    auto* at = static_cast<char*>(arena.allocate(text.size(), 1));
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
  }

  const std::uint8_t* Copy(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    auto* at = static_cast<std::uint8_t*>(arena.allocate(bytes.size(), 1));
    std::memcpy(at, bytes.data(), bytes.size());
    return at;
  }

  Key* Root(RegRoot root) const { return root == RegRoot::LocalMachine ? localMachine : currentUser; }

  static Key* Sub(const Key* key, std::string_view part) { return key->subkeys ? key->subkeys->Find(part) : nullptr; }

  Key* SubOrNew(Key* key, std::string_view part) {
    if (!key->subkeys) key->subkeys = Make<NameTable<Key>>(&arena);
    return key->subkeys->FindOrAdd(part, [&] {
      Key* made = Make<Key>();
      made->name = Copy(part);
      return made;
    });
  }

  static StoredValue* FindValue(const Key* key, std::string_view name) {
    if (key->index) return key->index->Find(name);
    for (StoredValue* v = key->first; v; v = v->next) {
      if (EqualsNoCase(v->name, name)) return v;
    }
    return nullptr;
  }

  void Set(Key* key, std::string_view name, const RegValue& value) {
    StoredValue* stored = FindValue(key, name);
    if (!stored) {
      stored = Make<StoredValue>(StoredValue{Copy(name), nullptr, 0, 0, nullptr});
      (key->last ? key->last->next : key->first) = stored;
      key->last = stored;
      ++key->valueCount;
      if (key->index) {
        key->index->FindOrAdd(stored->name, [stored] { return stored; });
      } else if (key->valueCount >= kIndexFrom) {
        key->index = Make<NameTable<StoredValue>>(&arena);
        for (StoredValue* v = key->first; v; v = v->next) key->index->FindOrAdd(v->name, [v] { return v; });
      }
    }
    stored->type = value.type;
    stored->size = static_cast<std::uint32_t>(value.data.size());
    stored->data = Copy(value.data);
  }

  static void Erase(Key* key, std::string_view name) {
    StoredValue* before = nullptr;
    StoredValue* v = key->first;
    while (v && !EqualsNoCase(v->name, name)) {
      before = v;
      v = v->next;
    }
    if (!v) return;
    (before ? before->next : key->first) = v->next;
    if (key->last == v) key->last = before;
    --key->valueCount;
    if (key->index) key->index->Erase(v->name);
  }
};

RegistryStore::RegistryStore() : trees_(std::make_unique<Trees>()) {}
RegistryStore::RegistryStore(RegistryStore&&) noexcept = default;
RegistryStore& RegistryStore::operator=(RegistryStore&&) noexcept = default;
RegistryStore::~RegistryStore() = default;

const RegistryStore::Key* RegistryStore::Find(RegRoot root, std::string_view path) const {
  const Key* key = trees_->Root(root);
  const bool found = ForEachPart(path, [&](std::string_view part) {
    key = Trees::Sub(key, part);
    return key != nullptr;
  });
  return found ? key : nullptr;
}

RegistryStore::KeyHandle RegistryStore::CreateKey(RegRoot root, std::string_view path) {
  return CreateKey(trees_->Root(root), path);
}

RegistryStore::KeyHandle RegistryStore::CreateKey(KeyHandle parent, std::string_view path) {
  Key* key = parent;
  ForEachPart(path, [&](std::string_view part) {
    key = trees_->SubOrNew(key, part);
    return true;
  });
  return key;
}

void RegistryStore::DeleteKey(RegRoot root, std::string_view path) {
  Key* parent = trees_->Root(root);
  std::string_view last;
  ForEachPart(path, [&](std::string_view part) {
    if (!last.empty()) parent = Trees::Sub(parent, last);
    last = part;
    return parent != nullptr;
  });
  if (parent && !last.empty() && parent->subkeys) parent->subkeys->Erase(last);
}

void RegistryStore::SetValue(RegRoot root, std::string_view path, std::string_view name, RegValue value) {
  SetValue(CreateKey(root, path), name, std::move(value));
}

void RegistryStore::SetValue(KeyHandle key, std::string_view name, RegValue value) { trees_->Set(key, name, value); }

void RegistryStore::DeleteValue(RegRoot root, std::string_view path, std::string_view name) {
  if (const Key* key = Find(root, path)) Trees::Erase(const_cast<Key*>(key), name);
}

void RegistryStore::DeleteValue(KeyHandle key, std::string_view name) { Trees::Erase(key, name); }

std::optional<RegValue> RegistryStore::Value(RegRoot root, std::string_view path, std::string_view name) const {
  const Key* key = Find(root, path);
  const StoredValue* found = key ? Trees::FindValue(key, name) : nullptr;
  if (!found) return std::nullopt;
  return RegValue{found->type, std::vector<std::uint8_t>(found->data, found->data + found->size)};
}

std::vector<std::string> RegistryStore::SubKeyNames(RegRoot root, std::string_view path) const {
  std::vector<std::string> names;
  const Key* key = Find(root, path);
  if (!key || !key->subkeys) return names;
  // Name order is the byte order of the lower-cased names: the order of
  // the case-insensitive comparison.
  std::vector<std::pair<std::string, std::string_view>> order;
  order.reserve(key->subkeys->size());
  key->subkeys->ForEach([&](const Key& sub) { order.emplace_back(ToLower(sub.name), sub.name); });
  std::sort(order.begin(), order.end());
  names.reserve(order.size());
  for (const auto& [lowered, name] : order) names.emplace_back(name);
  return names;
}

std::vector<std::string> RegistryStore::ValueNames(RegRoot root, std::string_view path) const {
  std::vector<std::string> names;
  if (const Key* key = Find(root, path)) {
    for (const StoredValue* v = key->first; v; v = v->next) {
      if (!v->name.empty()) names.emplace_back(v->name);
    }
  }
  return names;
}

}  // namespace runvane::platform
