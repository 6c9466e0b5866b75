// The aligned forms of operator new and delete for the Windows programs,
// on plain malloc. MinGW-w64's C++ library builds its own on _aligned_malloc
// and _aligned_free, which Windows 2000's msvcrt.dll lacks (they came with
// XP's), and std::pmr's memory_resource pulls them into every program that
// loads a sample machine. These replace them (a program may replace the
// global allocation functions); they are linked into each program directly
// (CMakeLists.txt), so the library's never are.
//
// The block malloc returned is kept in the word just before the aligned one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

void* AlignedAllocate(std::size_t size, std::size_t alignment) noexcept {
  const std::size_t extra = alignment - 1 + sizeof(void*);
  if (size > static_cast<std::size_t>(-1) - extra) return nullptr;
  void* raw = std::malloc(size + extra);
  if (raw == nullptr) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
  void* aligned = reinterpret_cast<void*>((start + alignment - 1) & ~(std::uintptr_t{alignment} - 1));
  static_cast<void**>(aligned)[-1] = raw;
  return aligned;
}

void* AlignedNew(std::size_t size, std::align_val_t alignment) {
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = AlignedAllocate(size, static_cast<std::size_t>(alignment))) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void AlignedFree(void* block) noexcept {
  if (block != nullptr) std::free(static_cast<void**>(block)[-1]);
}

}  // namespace

void* operator new(std::size_t size, std::align_val_t alignment) { return AlignedNew(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AlignedNew(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return AlignedNew(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
  return operator new(size, alignment, tag);
}
void operator delete(void* block, std::align_val_t) noexcept { AlignedFree(block); }
void operator delete[](void* block, std::align_val_t) noexcept { AlignedFree(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { AlignedFree(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { AlignedFree(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { AlignedFree(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { AlignedFree(block); }
