// A table of named things (anything with a `name`), looked up by name
// regardless of case, for the snapshot store. Open addressing over one
// array of (hash, pointer) slots: a lookup in a key with a quarter of a
// million subkeys touches a slot and, when the hashes agree, one name;
// adding is the same walk. The arrays come from the store's arena (an
// outgrown one stays there until the store goes).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <string_view>

#include "common/text.h"

namespace runvane::platform {

// A hash of the name as lower-cased that agrees with EqualsNoCase; ASCII
// names (nearly all) are not lowered into a copy first.
std::uint64_t NoCaseHash(std::string_view name);

template <class T>
class NameTable {
 public:
  explicit NameTable(std::pmr::memory_resource* arena) : arena_(arena) {}
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  std::size_t size() const { return size_; }

  T* Find(std::string_view name) const {
    if (size_ == 0) return nullptr;
    const std::uint64_t hash = NoCaseHash(name);
    const Slot& slot = slots_[Probe(name, hash)];
    return slot.item;
  }

  // The entry with this name, or make() added under it.
  template <class Make>
  T* FindOrAdd(std::string_view name, Make&& make) {
    if (2 * (size_ + 1) > capacity_) Grow();
    const std::uint64_t hash = NoCaseHash(name);
    Slot& slot = slots_[Probe(name, hash)];
    if (!slot.item) {
      slot = {hash, make()};
      ++size_;
    }
    return slot.item;
  }

  void Erase(std::string_view name) {
    if (size_ == 0) return;
    std::size_t hole = Probe(name, NoCaseHash(name));
    if (!slots_[hole].item) return;
    slots_[hole] = {};
    --size_;
    // Later members of the same run move back into the hole when it lies
    // on their way from their home slot, so that no lookup stops early.
    const std::size_t mask = capacity_ - 1;
    for (std::size_t at = (hole + 1) & mask; slots_[at].item; at = (at + 1) & mask) {
      const std::size_t home = static_cast<std::size_t>(slots_[at].hash) & mask;
      if (((at - home) & mask) >= ((at - hole) & mask)) {
        slots_[hole] = slots_[at];
        slots_[at] = {};
        hole = at;
      }
    }
  }

  template <class F>
  void ForEach(F&& f) const {
    for (std::size_t i = 0; i < capacity_; ++i) {
      if (slots_[i].item) f(*slots_[i].item);
    }
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    T* item = nullptr;
  };

  // The slot holding this name, or the empty one where it would go.
  std::size_t Probe(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = capacity_ - 1;
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (!slot.item || (slot.hash == hash && EqualsNoCase(slot.item->name, name))) return at;
    }
  }

  void Grow() {
    const std::size_t capacity = capacity_ ? 2 * capacity_ : 8;
    Slot* slots = std::pmr::polymorphic_allocator<Slot>(arena_).allocate(capacity);
    for (std::size_t i = 0; i < capacity; ++i) new (&slots[i]) Slot();
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < capacity_; ++i) {
      if (!slots_[i].item) continue;
      std::size_t at = static_cast<std::size_t>(slots_[i].hash) & mask;
      while (slots[at].item) at = (at + 1) & mask;
      slots[at] = slots_[i];
    }
    slots_ = slots;
    capacity_ = capacity;
  }

  std::pmr::memory_resource* arena_;
  Slot* slots_ = nullptr;
  std::size_t capacity_ = 0;  // a power of two, at least twice the size
  std::size_t size_ = 0;
};

}  // namespace runvane::platform
