// Where the snapshot store's arena gets its blocks: large blocks backed by
// huge pages where the system offers them. Loading a workstation-sized
// export writes some 90 MB of fresh memory; in 4 KB pages every first
// touch is a page fault, and on a virtual machine those were the largest
// single cost of the load.
#pragma once

#include <cstddef>
#include <memory_resource>

namespace runvane::platform {

class ArenaBlocks final : public std::pmr::memory_resource {
 public:
  // Blocks this large or larger come from huge pages where possible.
  static constexpr std::size_t kHugeBlock = std::size_t{2} << 20;

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace runvane::platform
