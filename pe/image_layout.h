// The parts of a read image the directory readers share: its sections and
// data directories, and the one mapping from a relative virtual address to
// a file offset. Internal to pe/.
#pragma once

#include <cstdint>
#include <vector>

#include "pe/bounded_reader.h"

namespace runvane::pe {

struct Section {
  std::uint32_t virtualAddress = 0;
  std::uint32_t virtualSize = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawPointer = 0;  // already rounded down as the loader does
};

struct DataDirectory {
  std::uint32_t rva = 0;
  std::uint32_t size = 0;
};

// The data directory entries the reader uses.
enum DirectoryIndex : std::size_t { kImportDir = 1, kResourceDir = 2, kDelayImportDir = 13, kClrDir = 14 };

struct ImageLayout {
  std::uint64_t imageBase = 0;
  std::uint32_t sizeOfHeaders = 0;
  std::vector<Section> sections;
  std::vector<DataDirectory> directories;

  DataDirectory Directory(std::size_t index) const {
    return index < directories.size() ? directories[index] : DataDirectory{};
  }
  // The file offset of an address, or ReadFault("damaged " + what) when no
  // section (nor the headers) holds it.
  std::uint64_t Offset(std::uint32_t rva, const char* what) const;
};

}  // namespace runvane::pe
