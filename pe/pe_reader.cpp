#include "pe/pe_reader.h"

#include <algorithm>

#include "pe/clr_metadata.h"
#include "pe/image_layout.h"
#include "pe/manifest_resources.h"

namespace runvane::pe {
namespace {

// Limits that no real program reaches and that keep a damaged table from
// being walked for long.
constexpr std::size_t kMaxSections = 96;  // the loader's own limit
constexpr std::size_t kMaxDescriptors = 4096;
constexpr std::size_t kMaxDllName = 512;

// Section alignments below a page count as the file alignment, and
// raw pointers are rounded down to 512 bytes, as the loader maps them.
std::uint32_t AlignDown(std::uint32_t value, std::uint32_t alignment) {
  return alignment ? value / alignment * alignment : value;
}

struct Headers {
  PeImage image;
  ImageLayout layout;
};

Headers ReadHeaders(BoundedReader& r) {
  if (r.Size() < 2 || r.U16(0, "DOS header") != 0x5a4d) ThrowReadFault("not a Windows program (no MZ header)");
  if (r.Size() < 0x40) ThrowReadFault("truncated DOS header");
  const std::uint32_t pe = r.U32(0x3c, "DOS header");
  if (!r.Has(pe, 4) || r.U32(pe, "PE header") != 0x00004550) {
    ThrowReadFault("not a Windows program (an MS-DOS or 16-bit program)");
  }
  Headers h;
  PeImage& img = h.image;
  const std::uint64_t coff = pe + 4;
  img.machine = r.U16(coff, "file header");
  const std::uint16_t sectionCount = r.U16(coff + 2, "file header");
  const std::uint16_t optionalSize = r.U16(coff + 16, "file header");
  img.isDll = (r.U16(coff + 18, "file header") & 0x2000) != 0;
  const std::uint64_t opt = coff + 20;
  if (optionalSize < 2) ThrowReadFault("not a Windows program (no optional header)");
  const std::uint16_t magic = r.U16(opt, "optional header");
  if (magic != 0x10b && magic != 0x20b) ThrowReadFault("not a Windows program (unknown optional header)");
  img.is64 = magic == 0x20b;
  // The fields up to the directory count; PE32+ widens the image base and the stack sizes.
  const std::uint64_t fixedSize = img.is64 ? 112 : 96;
  r.Bytes(opt, static_cast<std::size_t>(fixedSize), "optional header");
  img.linkerMajor = r.U8(opt + 2, "optional header");
  img.linkerMinor = r.U8(opt + 3, "optional header");
  h.layout.imageBase = img.is64 ? r.U64(opt + 24, "optional header") : r.U32(opt + 28, "optional header");
  std::uint32_t sectionAlignment = r.U32(opt + 32, "optional header");
  const std::uint32_t fileAlignment = r.U32(opt + 36, "optional header");
  img.subsystemMajor = r.U16(opt + 48, "optional header");
  img.subsystemMinor = r.U16(opt + 50, "optional header");
  h.layout.sizeOfHeaders = r.U32(opt + 60, "optional header");
  img.subsystem = r.U16(opt + 68, "optional header");
  const std::uint32_t directoryCount = std::min<std::uint32_t>(r.U32(opt + fixedSize - 4, "optional header"), 16);
  for (std::uint32_t i = 0; i < directoryCount; ++i) {
    const std::uint64_t at = opt + fixedSize + i * 8;
    if (at + 8 > opt + optionalSize) break;  // the header is shorter than its count says
    h.layout.directories.push_back({r.U32(at, "data directories"), r.U32(at + 4, "data directories")});
  }
  if (sectionCount > kMaxSections) {
    ThrowReadFault("damaged section table (" + std::to_string(sectionCount) + " sections)");
  }
  if (sectionAlignment < 0x1000) sectionAlignment = fileAlignment;
  const std::uint64_t table = opt + optionalSize;
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    const std::uint64_t at = table + i * 40u;
    Section s;
    s.virtualSize = r.U32(at + 8, "section table");
    s.virtualAddress = AlignDown(r.U32(at + 12, "section table"), sectionAlignment);
    s.rawSize = r.U32(at + 16, "section table");
    const std::uint32_t raw = r.U32(at + 20, "section table");
    s.rawPointer = fileAlignment < 0x200 ? raw : AlignDown(raw, 0x200);
    h.layout.sections.push_back(s);
  }
  return h;
}

// The DLL names of the import table: 20-byte descriptors up to an empty one.
std::vector<std::string> ReadImports(BoundedReader& r, const ImageLayout& layout) {
  std::vector<std::string> names;
  const DataDirectory dir = layout.Directory(kImportDir);
  if (dir.rva == 0) return names;
  std::uint64_t at = layout.Offset(dir.rva, "import table");
  for (std::size_t i = 0;; ++i, at += 20) {
    if (i == kMaxDescriptors) ThrowReadFault("damaged import table (no end)");
    const auto d = r.Bytes(at, 20, "import table");
    if (std::all_of(d.begin(), d.end(), [](std::uint8_t b) { return b == 0; })) break;
    const std::uint32_t nameRva = r.U32(at + 12, "import table");
    if (nameRva == 0) break;
    names.push_back(r.CString(layout.Offset(nameRva, "import table"), kMaxDllName, "import table"));
  }
  return names;
}

// The delay-load table: 32-byte descriptors. Old linkers (attribute bit 0
// clear) wrote virtual addresses instead of relative ones.
std::vector<std::string> ReadDelayImports(BoundedReader& r, const ImageLayout& layout) {
  std::vector<std::string> names;
  const DataDirectory dir = layout.Directory(kDelayImportDir);
  if (dir.rva == 0) return names;
  std::uint64_t at = layout.Offset(dir.rva, "delay import table");
  for (std::size_t i = 0;; ++i, at += 32) {
    if (i == kMaxDescriptors) ThrowReadFault("damaged delay import table (no end)");
    const auto d = r.Bytes(at, 32, "delay import table");
    if (std::all_of(d.begin(), d.end(), [](std::uint8_t b) { return b == 0; })) break;
    const std::uint32_t attributes = r.U32(at, "delay import table");
    std::uint64_t nameRva = r.U32(at + 4, "delay import table");
    if (nameRva == 0) break;
    if ((attributes & 1) == 0 && nameRva >= layout.imageBase) nameRva -= layout.imageBase;
    if (nameRva > 0xffffffffu) ThrowReadFault("damaged delay import table");
    names.push_back(r.CString(layout.Offset(static_cast<std::uint32_t>(nameRva), "delay import table"), kMaxDllName,
                              "delay import table"));
  }
  return names;
}

}  // namespace

std::uint64_t ImageLayout::Offset(std::uint32_t rva, const char* what) const {
  for (const Section& s : sections) {
    const std::uint64_t extent = std::max(s.virtualSize, s.rawSize);
    if (rva >= s.virtualAddress && rva - static_cast<std::uint64_t>(s.virtualAddress) < extent) {
      return static_cast<std::uint64_t>(s.rawPointer) + (rva - s.virtualAddress);
    }
  }
  if (rva < sizeOfHeaders || sections.empty()) return rva;
  ThrowReadFault(std::string("damaged ") + what + " (an address outside every section)");
}

std::string MachineName(std::uint16_t machine) {
  switch (machine) {
    case kMachineX86:
      return "x86";
    case kMachineX64:
      return "x64";
    case kMachineArm64:
      return "arm64";
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const int digit = (machine >> shift) & 0xf;
    if (digit || !hex.empty() || shift == 0) hex += kHex[digit];
  }
  return "0x" + hex;
}

PeReadResult ReadPeImage(ByteSource& source) {
  BoundedReader r(source);
  try {
    Headers h = ReadHeaders(r);
    h.image.imports = ReadImports(r, h.layout);
    h.image.delayImports = ReadDelayImports(r, h.layout);
    h.image.dependentAssemblies = ReadManifestAssemblies(r, h.layout);
    h.image.clr = ReadClrInfo(r, h.layout);
    return {std::move(h.image), {}};
  } catch (const ReadFault& fault) {
    return {std::nullopt, fault.message};
  }
}

}  // namespace runvane::pe
