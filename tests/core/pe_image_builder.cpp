/*
 * Builds a small PE image in memory for reader tests. BuildPeImage first lays out a single
 * section, mapped at RVA 0x1000 and file offset 0x200, with Bytes, and records where each
 * requested table lands: import descriptors, delay-import descriptors, a manifest resource tree,
 * and a CLR header with its metadata. It then writes the DOS, COFF and optional headers and one
 * section header into a separate 0x200-byte buffer, and points the data directories at those
 * tables through rva(). Metadata builds the CLI metadata root on its own, filling the #Strings and
 * #Blob heaps through lambdas while the table rows are written.
 */
#include "pe_image_builder.h"

#include <cstring>

namespace runvane::testing {
namespace {

constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kSectionFile = 0x200;

// A growable little-endian byte buffer. Add returns the offset where its bytes begin, so callers
// can append tables first and patch their fields later with U16/U32.
class Bytes {
 public:
  std::uint32_t Size() const { return static_cast<std::uint32_t>(data_.size()); }
  // Pads with zero bytes until the size is a multiple of n, so n must not be zero.
  void Align(std::uint32_t n) {
    while (data_.size() % n) data_.push_back('\0');
  }
  std::uint32_t Add(const std::string& bytes) {
    const std::uint32_t at = Size();
    data_ += bytes;
    return at;
  }
  std::uint32_t AddString(const std::string& text) { return Add(text + std::string(1, '\0')); }
  std::uint32_t Zeros(std::size_t n) { return Add(std::string(n, '\0')); }
  void U16(std::uint32_t at, std::uint16_t v) { Put(at, v, 2); }
  void U32(std::uint32_t at, std::uint32_t v) { Put(at, v, 4); }
  std::string& Data() { return data_; }

 private:
  // Grows the buffer with zeros when the field reaches past the end, then writes n bytes low byte
  // first; for example, U32(4, 0x1000) stores 00 10 00 00 at offsets 4 to 7.
  void Put(std::uint32_t at, std::uint64_t v, int n) {
    if (data_.size() < at + n) data_.resize(at + n, '\0');
    for (int i = 0; i < n; ++i) data_[at + i] = static_cast<char>(v >> (8 * i) & 0xff);
  }
  std::string data_;
};

// Encodes v in n bytes, low byte first, and drops any higher bytes; Le(0x8004, 4) gives 04 80 00
// 00.
std::string Le(std::uint64_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i) & 0xff);
  return s;
}

// The metadata root with #~, #Strings and #Blob streams holding the
// TypeRef, MemberRef, CustomAttribute, Assembly and AssemblyRef tables.
std::string Metadata(const PeImageSpec& shape) {
  // Both heaps start with one NUL byte, so offset 0 stands for the empty string or blob; each
  // lambda returns the 16-bit heap offset of what it appended.
  std::string strings(1, '\0');
  const auto str = [&](const std::string& s) {
    const auto at = static_cast<std::uint16_t>(strings.size());
    strings += s + std::string(1, '\0');
    return at;
  };
  std::string blobs(1, '\0');
  const auto blob = [&](const std::string& b) {
    const auto at = static_cast<std::uint16_t>(blobs.size());
    // The length prefix is a single byte, so each blob must stay under 128 bytes for the
    // compressed-length form to hold.
    blobs += static_cast<char>(b.size()) + b;
    return at;
  };
  const bool tfa = !shape.targetFramework.empty();
  std::string rows;
  // Bits 0x20 (Assembly) and 0x23 (AssemblyRef) are always set. The AssemblyRef bit is set even
  // with zero refs, in which case its count is 0.
  std::uint64_t valid = (1ull << 0x20) | (1ull << 0x23);
  std::vector<std::uint32_t> counts;
  std::string tables;
  if (tfa) {
    // TypeRef, MemberRef and CustomAttribute rows exist only when a target framework is given.
    valid |= (1ull << 0x01) | (1ull << 0x0a) | (1ull << 0x0c);
    // TypeRef 1: System.Runtime.Versioning.TargetFrameworkAttribute (scope: AssemblyRef 1, tag 2).
    tables += Le((1 << 2) | 2, 2) + Le(str("TargetFrameworkAttribute"), 2) + Le(str("System.Runtime.Versioning"), 2);
    // MemberRef 1: its .ctor (parent: TypeRef 1, tag 1 of 3 bits).
    tables += Le((1 << 3) | 1, 2) + Le(str(".ctor"), 2) + Le(blob(std::string("\x20\x01\x01\x0e", 4)), 2);
    // CustomAttribute 1: on the Assembly (tag 14 of 5 bits), type MemberRef 1 (tag 3 of 3 bits).
    std::string value = std::string("\x01\x00", 2) + static_cast<char>(shape.targetFramework.size()) +
                        shape.targetFramework + std::string(2, '\0');
    // The value blob holds the prolog 01 00, a one-byte length and the framework text, then two
    // zero bytes for no named arguments. The parent index (1<<5)|14 = 46 names Assembly row 1, and
    // the type index (1<<3)|3 = 11 names MemberRef row 1.
    tables += Le((1 << 5) | 14, 2) + Le((1 << 3) | 3, 2) + Le(blob(value), 2);
    // Row counts must follow ascending table number, matching the bits in valid; this order holds
    // through the Assembly and AssemblyRef counts pushed below.
    counts = {1, 1, 1};
  }
  // Assembly 1.
  tables +=
      Le(0x8004, 4) + Le(1, 2) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(0, 2) + Le(str("Test"), 2) + Le(0, 2);
  counts.push_back(1);
  // Each AssemblyRef row holds major, minor, build 0, revision 0, flags, a public key blob, name,
  // culture and a hash blob. Every index is 2 bytes because HeapSizes is 0.
  for (const auto& ref : shape.assemblyRefs) {
    tables += Le(ref.major, 2) + Le(ref.minor, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(0, 2) + Le(str(ref.name), 2) +
              Le(0, 2) + Le(0, 2);
  }
  counts.push_back(static_cast<std::uint32_t>(shape.assemblyRefs.size()));
  // The #~ header: 4 reserved bytes, version 2.0, HeapSizes 0, one reserved byte, the Valid mask,
  // then a Sorted mask of 0. One 4-byte row count follows for each set bit.
  std::string tableStream = Le(0, 4) + Le(2, 1) + Le(0, 1) + Le(0, 1) + Le(1, 1) + Le(valid, 8) + Le(0, 8);
  for (const auto c : counts) tableStream += Le(c, 4);
  tableStream += tables;
  // Works on a copy and returns it padded to a multiple of 4.
  const auto pad4 = [](std::string s) {
    while (s.size() % 4) s += '\0';
    return s;
  };
  tableStream = pad4(tableStream);
  strings = pad4(strings);
  blobs = pad4(blobs);
  // The version is NUL-terminated and padded to 4 bytes, and the root's length field counts the
  // padded size.
  std::string version = shape.metadataVersion + std::string(1, '\0');
  version = pad4(version);
  const std::string names[] = {"#~", "#Strings", "#Blob"};
  const std::string* datas[] = {&tableStream, &strings, &blobs};
  // The header is 16 fixed bytes, the padded version and 4 bytes of flags and stream count, plus 8
  // bytes and a padded name for each stream. For "v4.0.30319" this gives 16 + 12 + 4 + (12 + 20 +
  // 16) = 80. Stream offsets count from the start of the root, so the first stream begins right
  // after this header.
  std::size_t headerSize = 16 + version.size() + 4;
  for (const auto& n : names) headerSize += 8 + pad4(n + std::string(1, '\0')).size();
  // The first field is the metadata root signature.
  std::string root =
      Le(0x424a5342, 4) + Le(1, 2) + Le(1, 2) + Le(0, 4) + Le(version.size(), 4) + version + Le(0, 2) + Le(3, 2);
  std::size_t offset = headerSize;
  // Headers are written in the same order as the stream data appended below, so each running
  // offset matches where its stream ends up.
  for (int i = 0; i < 3; ++i) {
    root += Le(offset, 4) + Le(datas[i]->size(), 4) + pad4(names[i] + std::string(1, '\0'));
    offset += datas[i]->size();
  }
  for (const auto* d : datas) root += *d;
  return root;
}

}  // namespace

BuiltImage BuildPeImage(const PeImageSpec& shape) {
  // The section: tables first, then the names they point at.
  Bytes sec;
  BuiltImage built;
  // Turns a section offset into an RVA, since the section is mapped at kSectionRva.
  const auto rva = [](std::uint32_t at) { return kSectionRva + at; };
  std::uint32_t importDir = 0, importSize = 0, delayDir = 0, delaySize = 0, resourceDir = 0, resourceSize = 0,
                clrDir = 0;
  // Each import descriptor is 20 bytes, and a zeroed one ends the list; the Name RVA sits at +12
  // and the address table at +16. Three imports take 80 bytes.
  if (!shape.imports.empty()) {
    importDir = sec.Zeros(20 * (shape.imports.size() + 1));
    importSize = 20 * static_cast<std::uint32_t>(shape.imports.size() + 1);
    for (std::size_t i = 0; i < shape.imports.size(); ++i) {
      sec.U32(importDir + 20 * i + 12, rva(sec.AddString(shape.imports[i])));
      sec.U32(importDir + 20 * i + 16, rva(sec.Zeros(8)));  // an empty address table
    }
    sec.Align(4);
  }
  if (!shape.delayImports.empty()) {
    // Each delay-import descriptor is 32 bytes, again ended by a zeroed one; attributes go at +0
    // and the DLL name RVA at +4.
    delayDir = sec.Zeros(32 * (shape.delayImports.size() + 1));
    delaySize = 32 * static_cast<std::uint32_t>(shape.delayImports.size() + 1);
    for (std::size_t i = 0; i < shape.delayImports.size(); ++i) {
      sec.U32(delayDir + 32 * i, 1);  // addresses are relative
      sec.U32(delayDir + 32 * i + 4, rva(sec.AddString(shape.delayImports[i])));
    }
    sec.Align(4);
  }
  if (!shape.manifest.empty()) {
    // Root (type 24) -> name directory (id 1) -> language directory (1033) -> data entry.
    resourceDir = sec.Zeros(16 + 8 + 16 + 8 + 16 + 8 + 16);
    // Each directory is a 16-byte header plus one 8-byte entry, 24 bytes in all, so the levels sit
    // at 0, 24 and 48, and the 16-byte data entry at 72.
    const std::uint32_t names = 24, languages = 48, entry = 72;
    // +14 is the count of id entries. Each entry holds its id at +16 and an offset at +20; the
    // high bit marks a subdirectory, and the language level points at the data entry without it.
    sec.U16(resourceDir + 14, 1);
    sec.U32(resourceDir + 16, 24);
    sec.U32(resourceDir + 20, 0x80000000u | names);
    sec.U16(resourceDir + names + 14, 1);
    sec.U32(resourceDir + names + 16, 1);
    sec.U32(resourceDir + names + 20, 0x80000000u | languages);
    sec.U16(resourceDir + languages + 14, 1);
    sec.U32(resourceDir + languages + 16, 1033);
    sec.U32(resourceDir + languages + 20, entry);
    const std::uint32_t text = sec.Add(shape.manifest);
    // The data entry holds the manifest as an RVA, not as an offset within the resource tree.
    sec.U32(resourceDir + entry, rva(text));
    sec.U32(resourceDir + entry + 4, static_cast<std::uint32_t>(shape.manifest.size()));
    // The size covers the tree and the manifest text, measured before alignment.
    resourceSize = sec.Size() - resourceDir;
    sec.Align(4);
  }
  if (shape.clr) {
    // A 72-byte CLR header: its size, runtime version 2.5, the metadata RVA and size at +8/+12,
    // and flags 1 at +16.
    clrDir = sec.Zeros(72);
    sec.U32(clrDir, 72);
    sec.U16(clrDir + 4, 2);
    sec.U16(clrDir + 6, 5);
    const std::string metadata = Metadata(shape);
    const std::uint32_t at = sec.Add(metadata);
    sec.U32(clrDir + 8, rva(at));
    sec.U32(clrDir + 12, static_cast<std::uint32_t>(metadata.size()));
    sec.U32(clrDir + 16, 1);
    sec.Align(4);
  }
  // Pads the section to the 0x200 file alignment. An empty section becomes 0x200 zeros, so it is
  // never zero-sized.
  sec.Align(0x200);
  if (sec.Size() == 0) sec.Zeros(0x200);

  Bytes file;
  // The header buffer is exactly kSectionFile bytes, so the section data begins at file offset
  // 0x200.
  file.Zeros(kSectionFile);
  // 'MZ' at 0, e_lfanew = 0x40 at 0x3c, the PE signature at 0x40, and the COFF header right after
  // it at 0x44.
  file.U16(0, 0x5a4d);
  file.U32(0x3c, 0x40);
  file.U32(0x40, 0x00004550);
  const std::uint32_t coff = 0x44;
  // The optional header is 224 bytes for PE32 and 240 for PE32+, each with 16 data directories.
  const std::uint16_t optSize = shape.pe32Plus ? 240 : 224;
  file.U16(coff, shape.machine);
  file.U16(coff + 2, 1);
  file.U16(coff + 16, optSize);
  // The DLL flag 0x2000 is added only for dll images.
  file.U16(coff + 18, static_cast<std::uint16_t>(0x0102 | (shape.dll ? 0x2000 : 0)));
  const std::uint32_t opt = coff + 20;
  file.U16(opt, shape.pe32Plus ? 0x20b : 0x10b);
  file.Data()[opt + 2] = static_cast<char>(shape.linkerMajor);
  file.Data()[opt + 3] = static_cast<char>(shape.linkerMinor);
  // Section alignment is 0x1000 and file alignment is 0x200.
  file.U32(opt + 32, 0x1000);
  file.U32(opt + 36, 0x200);
  file.U16(opt + 48, shape.subsystemMajor);
  file.U16(opt + 50, shape.subsystemMinor);
  // SizeOfImage is the section's RVA plus its size; SizeOfHeaders is 0x200.
  file.U32(opt + 56, kSectionRva + sec.Size());
  file.U32(opt + 60, kSectionFile);
  file.U16(opt + 68, shape.subsystem);
  // Directories start at +96 in PE32 and at +112 in PE32+, where wider fields come before them.
  // NumberOfRvaAndSizes sits just before them.
  const std::uint32_t dirs = opt + (shape.pe32Plus ? 112 : 96);
  file.U32(dirs - 4, 16);
  const auto dir = [&](int index, std::uint32_t at, std::uint32_t size) {
    // Empty entries stay zero. The indexes used are 1 (imports), 2 (resources), 13 (delay imports)
    // and 14 (CLR).
    if (size == 0 && at == 0) return;
    file.U32(dirs + 8 * index, rva(at));
    file.U32(dirs + 8 * index + 4, size);
  };
  if (importSize) dir(1, importDir, importSize);
  if (resourceSize) dir(2, resourceDir, resourceSize);
  if (delaySize) dir(13, delayDir, delaySize);
  if (shape.clr) dir(14, clrDir, 72);
  // The section header follows the optional header, at 0x118 for PE32; its 40 bytes end well
  // before 0x200.
  const std::uint32_t section = opt + optSize;
  std::memcpy(&file.Data()[section], ".rdata\0\0", 8);
  file.U32(section + 8, sec.Size());
  file.U32(section + 12, kSectionRva);
  file.U32(section + 16, sec.Size());
  file.U32(section + 20, kSectionFile);
  built.bytes = file.Data() + sec.Data();
  // With no imports importDir stays 0, so this points at the section's start.
  built.importTableOffset = kSectionFile + importDir;
  built.sectionOffset = kSectionFile;
  return built;
}

}  // namespace runvane::testing
