#include "pe/pe_reader.h"

#include <algorithm>

#include "pe/clr_metadata.h"
#include "pe/image_layout.h"
#include "pe/manifest_resources.h"
#include "pe/pe_headers.h"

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
  const std::uint32_t pe = r.U32(0x3c, "DOS header");  // e_lfanew, the DOS header's last field
  if (!r.Has(pe, 4) || r.U32(pe, "PE header") != 0x00004550) {
    ThrowReadFault("not a Windows program (an MS-DOS or 16-bit program)");
  }
  const std::uint64_t fileHeaderAt = pe + 4;
  const FileHeader file = ReadFileHeader(r, fileHeaderAt);
  const std::uint64_t optionalAt = fileHeaderAt + FileHeader::kSize;
  if (file.sizeOfOptionalHeader < 2) ThrowReadFault("not a Windows program (no optional header)");
  const OptionalHeader opt = ReadOptionalHeader(r, optionalAt);

  Headers h;
  PeImage& img = h.image;
  img.machine = file.machine;
  img.isDll = (file.characteristics & kFileIsDll) != 0;
  img.is64 = opt.Is64();
  img.linkerMajor = opt.majorLinkerVersion;
  img.linkerMinor = opt.minorLinkerVersion;
  img.subsystemMajor = opt.majorSubsystemVersion;
  img.subsystemMinor = opt.minorSubsystemVersion;
  img.subsystem = opt.subsystem;
  h.layout.imageBase = opt.imageBase;
  h.layout.sizeOfHeaders = opt.sizeOfHeaders;

  // The data directories follow the fixed fields, as many as the header
  // counts (at most 16) and its declared size holds.
  const std::uint64_t directoriesAt = optionalAt + opt.Size();
  const std::uint64_t optionalEnd = optionalAt + file.sizeOfOptionalHeader;
  const std::uint32_t directoryCount = std::min<std::uint32_t>(opt.numberOfRvaAndSizes, 16);
  for (std::uint32_t i = 0; i < directoryCount; ++i) {
    const std::uint64_t at = directoriesAt + i * kDataDirectorySize;
    if (at + kDataDirectorySize > optionalEnd) break;  // the header is shorter than its count says
    h.layout.directories.push_back(ReadDataDirectory(r, at));
  }

  if (file.numberOfSections > kMaxSections) {
    ThrowReadFault("damaged section table (" + std::to_string(file.numberOfSections) + " sections)");
  }
  const std::uint32_t sectionAlignment = opt.sectionAlignment < 0x1000 ? opt.fileAlignment : opt.sectionAlignment;
  for (std::uint16_t i = 0; i < file.numberOfSections; ++i) {
    const SectionHeader header = ReadSectionHeader(r, optionalEnd + i * SectionHeader::kSize);
    Section s;
    s.virtualSize = header.virtualSize;
    s.virtualAddress = AlignDown(header.virtualAddress, sectionAlignment);
    s.rawSize = header.sizeOfRawData;
    s.rawPointer = opt.fileAlignment < 0x200 ? header.pointerToRawData : AlignDown(header.pointerToRawData, 0x200);
    h.layout.sections.push_back(s);
  }
  return h;
}

// The DLL names of the import or the delay-load table (Descriptor: one of
// pe_headers.h): descriptors one after the other up to an empty one or one
// without a name.
template <typename Descriptor>
std::vector<std::string> ReadDllNames(BoundedReader& r, const ImageLayout& layout,
                                      Descriptor (*readDescriptor)(BoundedReader&, std::uint64_t)) {
  const char* what = Descriptor::kWhat;
  std::vector<std::string> names;
  const DataDirectory dir = layout.Directory(Descriptor::kDirectory);
  if (dir.rva == 0) return names;
  std::uint64_t at = layout.Offset(dir.rva, what);
  for (std::size_t i = 0;; ++i, at += Descriptor::kSize) {
    if (i == kMaxDescriptors) ThrowReadFault(std::string("damaged ") + what + " (no end)");
    const auto d = r.Bytes(at, Descriptor::kSize, what);
    if (std::all_of(d.begin(), d.end(), [](std::uint8_t b) { return b == 0; })) break;
    const std::optional<std::uint32_t> nameRva = readDescriptor(r, at).NameRva(layout);
    if (!nameRva) break;
    names.push_back(r.CString(layout.Offset(*nameRva, what), kMaxDllName, what));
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
    h.image.imports = ReadDllNames(r, h.layout, ReadImportDescriptor);
    h.image.delayImports = ReadDllNames(r, h.layout, ReadDelayImportDescriptor);
    h.image.dependentAssemblies = ReadManifestAssemblies(r, h.layout);
    h.image.clr = ReadClrInfo(r, h.layout);
    return {std::move(h.image), {}};
  } catch (const ReadFault& fault) {
    return {std::nullopt, fault.message};
  }
}

}  // namespace runvane::pe
