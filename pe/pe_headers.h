// The headers and table entries of a PE file as the format lays them out,
// field by field, each read through the bounded reader in that order. The
// readers of pe_reader.cpp take their values from these records, never
// from bare offsets. Internal to pe/.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "pe/bounded_reader.h"
#include "pe/image_layout.h"

namespace runvane::pe {

// After the "PE\0\0" signature: 20 bytes.
struct FileHeader {
  static constexpr std::uint64_t kSize = 20;
  std::uint16_t machine = 0;
  std::uint16_t numberOfSections = 0;
  std::uint32_t timeDateStamp = 0;
  std::uint32_t pointerToSymbolTable = 0;
  std::uint32_t numberOfSymbols = 0;
  std::uint16_t sizeOfOptionalHeader = 0;
  std::uint16_t characteristics = 0;

  auto Fields() {
    return std::tie(machine, numberOfSections, timeDateStamp, pointerToSymbolTable, numberOfSymbols,
                    sizeOfOptionalHeader, characteristics);
  }
};
inline constexpr std::uint16_t kFileIsDll = 0x2000;  // characteristics bit

inline constexpr std::uint16_t kPe32Magic = 0x10b;
inline constexpr std::uint16_t kPe32PlusMagic = 0x20b;

// The optional header up to its directory count: 96 bytes in PE32, 112 in
// PE32+, which widens the image base and the four stack and heap sizes (and
// drops baseOfData). The data directories follow it.
struct OptionalHeader {
  std::uint16_t magic = 0;  // kPe32Magic or kPe32PlusMagic
  std::uint8_t majorLinkerVersion = 0;
  std::uint8_t minorLinkerVersion = 0;
  std::uint32_t sizeOfCode = 0;
  std::uint32_t sizeOfInitializedData = 0;
  std::uint32_t sizeOfUninitializedData = 0;
  std::uint32_t addressOfEntryPoint = 0;
  std::uint32_t baseOfCode = 0;
  std::uint32_t baseOfData = 0;  // PE32 only
  std::uint64_t imageBase = 0;
  std::uint32_t sectionAlignment = 0;
  std::uint32_t fileAlignment = 0;
  std::uint16_t majorOperatingSystemVersion = 0;
  std::uint16_t minorOperatingSystemVersion = 0;
  std::uint16_t majorImageVersion = 0;
  std::uint16_t minorImageVersion = 0;
  std::uint16_t majorSubsystemVersion = 0;
  std::uint16_t minorSubsystemVersion = 0;
  std::uint32_t win32VersionValue = 0;
  std::uint32_t sizeOfImage = 0;
  std::uint32_t sizeOfHeaders = 0;
  std::uint32_t checkSum = 0;
  std::uint16_t subsystem = 0;
  std::uint16_t dllCharacteristics = 0;
  std::uint64_t sizeOfStackReserve = 0;
  std::uint64_t sizeOfStackCommit = 0;
  std::uint64_t sizeOfHeapReserve = 0;
  std::uint64_t sizeOfHeapCommit = 0;
  std::uint32_t loaderFlags = 0;
  std::uint32_t numberOfRvaAndSizes = 0;

  bool Is64() const { return magic == kPe32PlusMagic; }
  // Where the data directories start, from the header's start.
  std::uint64_t Size() const { return Is64() ? 112 : 96; }
};

// One entry of the section table (40 bytes): the leading fields, up to where
// the section's bytes are in the file. The rest (relocations, line numbers,
// characteristics) is not read, so a table cut short after them still reads.
struct SectionHeader {
  static constexpr std::uint64_t kSize = 40;
  std::uint32_t virtualSize = 0;  // after the 8-byte name
  std::uint32_t virtualAddress = 0;
  std::uint32_t sizeOfRawData = 0;
  std::uint32_t pointerToRawData = 0;

  auto Fields() { return std::tie(virtualSize, virtualAddress, sizeOfRawData, pointerToRawData); }
};

// An entry of the import table (20 bytes); the table ends with an empty one.
struct ImportDescriptor {
  static constexpr std::uint64_t kSize = 20;
  static constexpr DirectoryIndex kDirectory = kImportDir;
  static constexpr const char* kWhat = "import table";
  std::uint32_t originalFirstThunk = 0;
  std::uint32_t timeDateStamp = 0;
  std::uint32_t forwarderChain = 0;
  std::uint32_t name = 0;
  std::uint32_t firstThunk = 0;

  auto Fields() { return std::tie(originalFirstThunk, timeDateStamp, forwarderChain, name, firstThunk); }

  // Where the DLL's name is; none ends the table.
  std::optional<std::uint32_t> NameRva(const ImageLayout&) const;
};

// An entry of the delay-load table (32 bytes); the table ends with an empty one.
struct DelayImportDescriptor {
  static constexpr std::uint64_t kSize = 32;
  static constexpr DirectoryIndex kDirectory = kDelayImportDir;
  static constexpr const char* kWhat = "delay import table";
  std::uint32_t attributes = 0;  // bit 0 set: the addresses are relative
  std::uint32_t dllName = 0;
  std::uint32_t moduleHandle = 0;
  std::uint32_t importAddressTable = 0;
  std::uint32_t importNameTable = 0;
  std::uint32_t boundImportAddressTable = 0;
  std::uint32_t unloadInformationTable = 0;
  std::uint32_t timeDateStamp = 0;

  auto Fields() {
    return std::tie(attributes, dllName, moduleHandle, importAddressTable, importNameTable, boundImportAddressTable,
                    unloadInformationTable, timeDateStamp);
  }

  // Old linkers (attribute bit 0 clear) wrote a virtual address, the image
  // base added; none ends the table.
  std::optional<std::uint32_t> NameRva(const ImageLayout& layout) const;
};

// A data directory entry: 8 bytes, {rva, size}.
inline constexpr std::uint64_t kDataDirectorySize = 8;

// Each record read at `at` in the file; a read past the end is
// ReadFault("truncated " + what).
FileHeader ReadFileHeader(BoundedReader& r, std::uint64_t at);
// After the magic: ReadFault("not a Windows program (unknown optional header)")
// for any but the two known ones.
OptionalHeader ReadOptionalHeader(BoundedReader& r, std::uint64_t at);
DataDirectory ReadDataDirectory(BoundedReader& r, std::uint64_t at);
SectionHeader ReadSectionHeader(BoundedReader& r, std::uint64_t at);
ImportDescriptor ReadImportDescriptor(BoundedReader& r, std::uint64_t at);
DelayImportDescriptor ReadDelayImportDescriptor(BoundedReader& r, std::uint64_t at);

}  // namespace runvane::pe
