#include "platform/snapshot/arena_blocks.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace runvane::platform {

namespace {

#if defined(__linux__)
constexpr bool kHugePages = true;

std::size_t Rounded(std::size_t bytes) {
  return (bytes + ArenaBlocks::kHugeBlock - 1) / ArenaBlocks::kHugeBlock * ArenaBlocks::kHugeBlock;
}
#else
constexpr bool kHugePages = false;
#endif

}  // namespace

void* ArenaBlocks::do_allocate(std::size_t bytes, std::size_t alignment) {
#if defined(__linux__)
  if (bytes >= kHugeBlock && alignment <= kHugeBlock) {
    // Aligned to a huge page and a whole number of them, so that the
    // advice can cover every byte; a system without them ignores it.
    void* block = std::aligned_alloc(kHugeBlock, Rounded(bytes));
    if (!block) throw std::bad_alloc();
    madvise(block, Rounded(bytes), MADV_HUGEPAGE);
    return block;
  }
#endif
  return std::pmr::new_delete_resource()->allocate(bytes, alignment);
}

void ArenaBlocks::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
  if (kHugePages && bytes >= kHugeBlock && alignment <= kHugeBlock) {
    std::free(block);
    return;
  }
  std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
}

}  // namespace runvane::platform
