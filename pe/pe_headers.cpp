/*
 * Reads the PE records declared in pe_headers.h through a FieldCursor that advances from at, one
 * field after another. Records with a Fields() tie are filled by ReadFields in the order of that
 * tie, so the order of members in those declarations is the file layout. The optional header is
 * read field by field here because its widths depend on the magic. The NameRva members turn a
 * descriptor's name field into the address the table walk maps, or nullopt to end it.
 */
#include "pe/pe_headers.h"

namespace runvane::pe {

FileHeader ReadFileHeader(BoundedReader& r, std::uint64_t at) {
  FileHeader h;
  FieldCursor(r, at, "file header").ReadFields(h);
  return h;
}

OptionalHeader ReadOptionalHeader(BoundedReader& r, std::uint64_t at) {
  FieldCursor c(r, at, "optional header");
  OptionalHeader h;
  h.magic = c.U16();
  // The magic must be read and checked first, since it decides whether baseOfData is present and
  // how wide the Address fields are read.
  if (h.magic != kPe32Magic && h.magic != kPe32PlusMagic) {
    ThrowReadFault("not a Windows program (unknown optional header)");
  }
  const bool wide = h.Is64();
  h.majorLinkerVersion = c.U8();
  h.minorLinkerVersion = c.U8();
  h.sizeOfCode = c.U32();
  h.sizeOfInitializedData = c.U32();
  h.sizeOfUninitializedData = c.U32();
  h.addressOfEntryPoint = c.U32();
  h.baseOfCode = c.U32();
  // PE32+ has no baseOfData, so the field stays 0 there and the next read starts at the image
  // base.
  if (!wide) h.baseOfData = c.U32();
  h.imageBase = c.Address(wide);
  h.sectionAlignment = c.U32();
  h.fileAlignment = c.U32();
  h.majorOperatingSystemVersion = c.U16();
  h.minorOperatingSystemVersion = c.U16();
  h.majorImageVersion = c.U16();
  h.minorImageVersion = c.U16();
  h.majorSubsystemVersion = c.U16();
  h.minorSubsystemVersion = c.U16();
  h.win32VersionValue = c.U32();
  h.sizeOfImage = c.U32();
  h.sizeOfHeaders = c.U32();
  h.checkSum = c.U32();
  h.subsystem = c.U16();
  h.dllCharacteristics = c.U16();
  h.sizeOfStackReserve = c.Address(wide);
  h.sizeOfStackCommit = c.Address(wide);
  h.sizeOfHeapReserve = c.Address(wide);
  h.sizeOfHeapCommit = c.Address(wide);
  h.loaderFlags = c.U32();
  h.numberOfRvaAndSizes = c.U32();
  return h;
}

DataDirectory ReadDataDirectory(BoundedReader& r, std::uint64_t at) {
  FieldCursor c(r, at, "data directories");
  DataDirectory d;
  d.rva = c.U32();
  d.size = c.U32();
  return d;
}

SectionHeader ReadSectionHeader(BoundedReader& r, std::uint64_t at) {
  FieldCursor c(r, at, "section table");
  c.Skip(8);  // the name
  SectionHeader s;
  c.ReadFields(s);
  return s;
}

ImportDescriptor ReadImportDescriptor(BoundedReader& r, std::uint64_t at) {
  ImportDescriptor d;
  FieldCursor(r, at, ImportDescriptor::kWhat).ReadFields(d);
  return d;
}

DelayImportDescriptor ReadDelayImportDescriptor(BoundedReader& r, std::uint64_t at) {
  DelayImportDescriptor d;
  FieldCursor(r, at, DelayImportDescriptor::kWhat).ReadFields(d);
  return d;
}

// The import table's name field is already relative, so it is returned as it stands; 0 ends the
// table.
std::optional<std::uint32_t> ImportDescriptor::NameRva(const ImageLayout&) const {
  if (name == 0) return std::nullopt;
  return name;
}

std::optional<std::uint32_t> DelayImportDescriptor::NameRva(const ImageLayout& layout) const {
  if (dllName == 0) return std::nullopt;
  std::uint64_t rva = dllName;
  // With bit 0 clear and an image base of 0x400000, a dllName of 0x402010 gives 0x2010. A value
  // below the image base is kept as it is.
  if ((attributes & 1) == 0 && rva >= layout.imageBase) rva -= layout.imageBase;
  if (rva > 0xffffffffu) ThrowReadFault("damaged delay import table");
  return static_cast<std::uint32_t>(rva);
}

}  // namespace runvane::pe
