/*
 * Reads a .NET program's CLR metadata. ReadClrInfo follows the CLR header to the metadata root,
 * takes its version string, and finds the table stream, the string heap and the blob heap among
 * the stream headers. Tables then works out each table's row size and start from the row counts,
 * the heap-size flags and kSchema, so any cell can be read by table, row and column.
 * ReadAssemblyRefs and ReadTargetFramework read only through Tables. A row outside its table, or
 * an index outside its heap, raises ReadFault through the BoundedReader.
 */
#include "pe/clr_metadata.h"

#include <array>
#include <initializer_list>

namespace runvane::pe {
namespace {

constexpr const char* kMeta = "CLR metadata";
// The longest string-heap name read, in bytes before its NUL; a longer one faults in CString.
constexpr std::size_t kMaxName = 1024;

// Metadata tables by number, as the #~ stream numbers them.
enum Table : std::uint8_t {
  kModule = 0x00,
  kTypeRef = 0x01,
  kTypeDef = 0x02,
  kField = 0x04,
  kMethodDef = 0x06,
  kParam = 0x08,
  kInterfaceImpl = 0x09,
  kMemberRef = 0x0a,
  kCustomAttribute = 0x0c,
  kDeclSecurity = 0x0e,
  kStandAloneSig = 0x11,
  kEvent = 0x14,
  kProperty = 0x17,
  kModuleRef = 0x1a,
  kTypeSpec = 0x1b,
  kAssembly = 0x20,
  kAssemblyRef = 0x23,
  kFile = 0x26,
  kExportedType = 0x27,
  kManifestResource = 0x28,
  kGenericParam = 0x2a,
  kMethodSpec = 0x2b,
  kGenericParamConstraint = 0x2c,
  kTableCount = 0x2d,
};
// Appears only in CustomAttributeType's list; Decode also returns it for a tag past a list's end,
// and ColumnSize leaves it out when sizing.
constexpr std::uint8_t kNone = 0xff;  // a tag value no table answers to

// Coded indexes: the tables a tag selects, in tag order.
struct CodedKind {
  // The low bits of a coded value that pick the table; the bits above them give the row.
  std::uint8_t tagBits;
  std::initializer_list<std::uint8_t> tables;
};
// Each value is an index into kCodedKinds, so the two must stay in the same order.
enum Coded : std::uint8_t {
  kTypeDefOrRef,
  kHasConstant,
  kHasCustomAttribute,
  kHasFieldMarshal,
  kHasDeclSecurity,
  kMemberRefParent,
  kHasSemantics,
  kMethodDefOrRef,
  kMemberForwarded,
  kImplementation,
  kCustomAttributeType,
  kResolutionScope,
  kTypeOrMethodDef,
};
// Example: a TypeDefOrRef value of 0x0009 has tag 1, which is TypeRef, and row 0x9 >> 2 = 2.
const CodedKind kCodedKinds[] = {
    {2, {kTypeDef, kTypeRef, kTypeSpec}},
    {2, {kField, kParam, kProperty}},
    {5, {kMethodDef,        kField,        kTypeRef,
         kTypeDef,          kParam,        kInterfaceImpl,
         kMemberRef,        kModule,       kDeclSecurity,
         kProperty,         kEvent,        kStandAloneSig,
         kModuleRef,        kTypeSpec,     kAssembly,
         kAssemblyRef,      kFile,         kExportedType,
         kManifestResource, kGenericParam, kGenericParamConstraint,
         kMethodSpec}},
    {1, {kField, kParam}},
    {2, {kTypeDef, kMethodDef, kAssembly}},
    {3, {kTypeDef, kTypeRef, kModuleRef, kMethodDef, kTypeSpec}},
    {1, {kEvent, kProperty}},
    {1, {kMethodDef, kMemberRef}},
    {1, {kField, kMethodDef}},
    {2, {kFile, kAssemblyRef, kExportedType}},
    {3, {kNone, kNone, kMethodDef, kMemberRef, kNone}},
    {2, {kModule, kModuleRef, kAssemblyRef, kTypeRef}},
    {1, {kTypeDef, kMethodDef}},
};

// Column kinds: fixed sizes, heap indexes, a simple index into a table
// (kIndex + table) or a coded index (kCoded + kind).
enum Column : std::uint8_t { kU16 = 1, kU32, kString, kGuid, kBlob, kIndex = 0x40, kCoded = 0x80 };
// For example, I(kField) is 0x44; ColumnSize subtracts kIndex to get the table back.
constexpr std::uint8_t I(std::uint8_t table) { return static_cast<std::uint8_t>(kIndex + table); }
// Unary plus turns both enums into int before adding; C(kResolutionScope) is 0x8b, and ColumnSize
// recovers the kind with & 0x3f.
constexpr std::uint8_t C(Coded kind) { return static_cast<std::uint8_t>(+kCoded + +kind); }

// The columns of tables 0x00-0x2c, as the CLI metadata standard lays them out.
const std::initializer_list<std::uint8_t> kSchema[kTableCount] = {
    /*00 Module*/ {kU16, kString, kGuid, kGuid, kGuid},
    /*01 TypeRef*/ {C(kResolutionScope), kString, kString},
    /*02 TypeDef*/ {kU32, kString, kString, C(kTypeDefOrRef), I(kField), I(kMethodDef)},
    /*03 FieldPtr*/ {I(kField)},
    /*04 Field*/ {kU16, kString, kBlob},
    /*05 MethodPtr*/ {I(kMethodDef)},
    /*06 MethodDef*/ {kU32, kU16, kU16, kString, kBlob, I(kParam)},
    /*07 ParamPtr*/ {I(kParam)},
    /*08 Param*/ {kU16, kU16, kString},
    /*09 InterfaceImpl*/ {I(kTypeDef), C(kTypeDefOrRef)},
    /*0a MemberRef*/ {C(kMemberRefParent), kString, kBlob},
    /*0b Constant*/ {kU16, C(kHasConstant), kBlob},
    /*0c CustomAttribute*/ {C(kHasCustomAttribute), C(kCustomAttributeType), kBlob},
    /*0d FieldMarshal*/ {C(kHasFieldMarshal), kBlob},
    /*0e DeclSecurity*/ {kU16, C(kHasDeclSecurity), kBlob},
    /*0f ClassLayout*/ {kU16, kU32, I(kTypeDef)},
    /*10 FieldLayout*/ {kU32, I(kField)},
    /*11 StandAloneSig*/ {kBlob},
    /*12 EventMap*/ {I(kTypeDef), I(kEvent)},
    /*13 EventPtr*/ {I(kEvent)},
    /*14 Event*/ {kU16, kString, C(kTypeDefOrRef)},
    /*15 PropertyMap*/ {I(kTypeDef), I(kProperty)},
    /*16 PropertyPtr*/ {I(kProperty)},
    /*17 Property*/ {kU16, kString, kBlob},
    /*18 MethodSemantics*/ {kU16, I(kMethodDef), C(kHasSemantics)},
    /*19 MethodImpl*/ {I(kTypeDef), C(kMethodDefOrRef), C(kMethodDefOrRef)},
    /*1a ModuleRef*/ {kString},
    /*1b TypeSpec*/ {kBlob},
    /*1c ImplMap*/ {kU16, C(kMemberForwarded), kString, I(kModuleRef)},
    /*1d FieldRVA*/ {kU32, I(kField)},
    /*1e EncLog*/ {kU32, kU32},
    /*1f EncMap*/ {kU32},
    /*20 Assembly*/ {kU32, kU16, kU16, kU16, kU16, kU32, kBlob, kString, kString},
    /*21 AssemblyProcessor*/ {kU32},
    /*22 AssemblyOS*/ {kU32, kU32, kU32},
    /*23 AssemblyRef*/ {kU16, kU16, kU16, kU16, kU32, kBlob, kString, kString, kBlob},
    /*24 AssemblyRefProcessor*/ {kU32, I(kAssemblyRef)},
    /*25 AssemblyRefOS*/ {kU32, kU32, kU32, I(kAssemblyRef)},
    /*26 File*/ {kU32, kString, kBlob},
    /*27 ExportedType*/ {kU32, kU32, kString, kString, C(kImplementation)},
    /*28 ManifestResource*/ {kU32, kU32, kString, C(kImplementation)},
    /*29 NestedClass*/ {I(kTypeDef), I(kTypeDef)},
    /*2a GenericParam*/ {kU16, kU16, C(kTypeOrMethodDef), kString},
    /*2b MethodSpec*/ {C(kMethodDefOrRef), kBlob},
    /*2c GenericParamConstraint*/ {I(kGenericParam), C(kTypeDefOrRef)},
};

// Where a heap starts in the file and its size. Left at zero when the stream is absent, so any
// index into it faults.
struct Heap {
  std::uint64_t offset = 0;
  std::uint32_t size = 0;
};

class Tables {
 public:
  // Reads the table stream header: heap-size flags at +6, the 64-bit mask of present tables at +8,
  // and the row counts from +24.
  Tables(BoundedReader& r, std::uint64_t at, Heap strings, Heap blobs) : r_(r), strings_(strings), blobs_(blobs) {
    const std::uint8_t heapSizes = r.U8(at + 6, kMeta);
    const std::uint64_t valid = r.U64(at + 8, kMeta);
    // Each flag makes that heap's indexes 4 bytes instead of 2.
    stringWide_ = heapSizes & 1;
    guidWide_ = heapSizes & 2;
    blobWide_ = heapSizes & 4;
    std::uint64_t cursor = at + 24;
    // All 64 bits are walked so that the cursor also passes the counts of tables this code does
    // not keep.
    for (int t = 0; t < 64; ++t) {
      if (!(valid >> t & 1)) continue;
      const std::uint32_t count = r.U32(cursor, kMeta);
      cursor += 4;
      if (t < kTableCount) rows_[t] = count;
    }
    if (heapSizes & 0x40) cursor += 4;  // the extra word of uncompressed (#-) streams
    // Runs only after every row count is known, because coded and simple index widths depend on
    // the row counts of other tables.
    for (int t = 0; t < kTableCount; ++t) {
      // A table beyond 0x2c (the debugging tables) comes after all those used here.
      rowSize_[t] = 0;
      for (const std::uint8_t column : kSchema[t]) rowSize_[t] += ColumnSize(column);
      start_[t] = cursor;
      // A table with no rows takes no space; its start_ equals the next table's.
      cursor += static_cast<std::uint64_t>(rowSize_[t]) * rows_[t];
    }
  }

  std::uint32_t Rows(std::uint8_t table) const { return rows_[table]; }

  // Column `column` of row `row` (1-based) of a table, as a number.
  std::uint32_t Value(std::uint8_t table, std::uint32_t row, std::size_t column) {
    // Rows are 1-based; row 0 means no row and is refused like any other row outside the table.
    if (row == 0 || row > rows_[table]) ThrowReadFault("damaged CLR metadata (a row outside its table)");
    std::uint64_t at = start_[table] + static_cast<std::uint64_t>(row - 1) * rowSize_[table];
    std::size_t i = 0;
    for (const std::uint8_t kind : kSchema[table]) {
      const unsigned size = ColumnSize(kind);
      // ColumnSize only ever gives 2 or 4, so the width decides between a 16-bit and a 32-bit
      // read.
      if (i++ == column) return size == 2 ? r_.U16(at, kMeta) : r_.U32(at, kMeta);
      at += size;
    }
    // Reached only when column is at or past the table's column count.
    ThrowReadFault("damaged CLR metadata");
  }

  std::string String(std::uint32_t index) {
    // Only the start is checked against the heap; CString then reads up to kMaxName bytes.
    if (index >= strings_.size) ThrowReadFault("damaged CLR metadata (a name outside the string heap)");
    return r_.CString(strings_.offset + index, kMaxName, kMeta);
  }

  // A blob's bytes after its compressed length.
  std::vector<std::uint8_t> Blob(std::uint32_t index) {
    if (index >= blobs_.size) ThrowReadFault("damaged CLR metadata (a value outside the blob heap)");
    std::uint64_t at = blobs_.offset + index;
    const std::uint8_t first = r_.U8(at, kMeta);
    std::uint32_t length = 0;
    // One byte 0xxxxxxx holds lengths 0-127.
    if ((first & 0x80) == 0) {
      length = first;
      at += 1;
    } else if ((first & 0xc0) == 0x80) {
      // Two bytes 10xxxxxx yyyyyyyy: 0x81 0x02 gives length 0x102 = 258.
      length = (first & 0x3fu) << 8 | r_.U8(at + 1, kMeta);
      at += 2;
    } else {
      length = (first & 0x1fu) << 24 | static_cast<std::uint32_t>(r_.U8(at + 1, kMeta)) << 16 |
               static_cast<std::uint32_t>(r_.U8(at + 2, kMeta)) << 8 | r_.U8(at + 3, kMeta);
      at += 4;
    }
    // at - blobs_.offset is the position in the heap after the length bytes; the value must end
    // within the heap.
    if (at - blobs_.offset + length > blobs_.size) ThrowReadFault("damaged CLR metadata (a value past the blob heap)");
    return r_.Bytes(at, length, kMeta);
  }

  // A coded index split into its table (kNone when the tag names none) and row.
  std::pair<std::uint8_t, std::uint32_t> Decode(Coded kind, std::uint32_t value) const {
    const CodedKind& k = kCodedKinds[kind];
    // Example for HasCustomAttribute (5 tag bits): 0x2E has tag 14, which is Assembly, and row 1.
    const std::uint32_t tag = value & ((1u << k.tagBits) - 1);
    if (tag >= k.tables.size()) return {kNone, 0};
    return {k.tables.begin()[tag], value >> k.tagBits};
  }

 private:
  unsigned ColumnSize(std::uint8_t kind) const {
    switch (kind) {
      case kU16:
        return 2;
      case kU32:
        return 4;
      case kString:
        return stringWide_ ? 4 : 2;
      case kGuid:
        return guidWide_ ? 4 : 2;
      case kBlob:
        return blobWide_ ? 4 : 2;
    }
    if (kind & kCoded) {
      const CodedKind& k = kCodedKinds[kind & 0x3f];
      std::uint32_t most = 0;
      for (const std::uint8_t t : k.tables) {
        if (t != kNone) most = std::max(most, rows_[t]);
      }
      // A coded index is 2 bytes only while each of its tables has fewer than 2^(16 - tagBits)
      // rows; for TypeDefOrRef that is fewer than 16384.
      return most < (1u << (16 - k.tagBits)) ? 2 : 4;
    }
    // A simple index is 2 bytes while its table has fewer than 65536 rows.
    return rows_[kind - kIndex] < 0x10000 ? 2 : 4;
  }

  BoundedReader& r_;
  Heap strings_;
  Heap blobs_;
  bool stringWide_ = false;
  bool guidWide_ = false;
  bool blobWide_ = false;
  std::array<std::uint32_t, kTableCount> rows_{};
  std::array<unsigned, kTableCount> rowSize_{};
  std::array<std::uint64_t, kTableCount> start_{};
};

std::vector<AssemblyRef> ReadAssemblyRefs(Tables& t) {
  std::vector<AssemblyRef> refs;
  for (std::uint32_t row = 1; row <= t.Rows(kAssemblyRef); ++row) {
    std::string version;
    for (std::size_t part = 0; part < 4; ++part) {
      version += (part ? "." : "") + std::to_string(t.Value(kAssemblyRef, row, part));
    }
    refs.push_back({t.String(t.Value(kAssemblyRef, row, 6)), version});
  }
  return refs;
}

// The first string argument of the assembly's
// System.Runtime.Versioning.TargetFrameworkAttribute, or "".
std::string ReadTargetFramework(Tables& t) {
  for (std::uint32_t row = 1; row <= t.Rows(kCustomAttribute); ++row) {
    // Only attributes placed on the assembly itself are looked at.
    const auto [parent, parentRow] = t.Decode(kHasCustomAttribute, t.Value(kCustomAttribute, row, 0));
    if (parent != kAssembly) continue;
    // The constructor must be a MemberRef, whose parent (column 0) must then be a TypeRef with
    // name in column 1 and namespace in column 2.
    const auto [ctor, ctorRow] = t.Decode(kCustomAttributeType, t.Value(kCustomAttribute, row, 1));
    if (ctor != kMemberRef) continue;
    const auto [type, typeRow] = t.Decode(kMemberRefParent, t.Value(kMemberRef, ctorRow, 0));
    if (type != kTypeRef) continue;
    if (t.String(t.Value(kTypeRef, typeRow, 1)) != "TargetFrameworkAttribute" ||
        t.String(t.Value(kTypeRef, typeRow, 2)) != "System.Runtime.Versioning") {
      continue;
    }
    // Prolog 01 00, then the string: its packed length (FF: null) and UTF-8.
    const auto blob = t.Blob(t.Value(kCustomAttribute, row, 2));
    // A blob that does not start 01 00, the null string (FF), or a length with its top bit set
    // (128 bytes or more) gives "".
    if (blob.size() < 3 || blob[0] != 1 || blob[1] != 0 || blob[2] == 0xff || (blob[2] & 0x80)) return {};
    const std::size_t length = blob[2];
    // A length longer than the blob is damage, not an empty result.
    if (3 + length > blob.size()) ThrowReadFault("damaged CLR metadata (TargetFrameworkAttribute)");
    return std::string(blob.begin() + 3, blob.begin() + 3 + static_cast<std::ptrdiff_t>(length));
  }
  return {};
}

}  // namespace

std::optional<ClrInfo> ReadClrInfo(BoundedReader& r, const ImageLayout& layout) {
  const DataDirectory dir = layout.Directory(kClrDir);
  // An RVA of 0 means the image has no CLR header.
  if (dir.rva == 0) return std::nullopt;
  const std::uint64_t header = layout.Offset(dir.rva, "CLR header");
  // The metadata's RVA and size sit at +8 and +12 of the CLR header.
  const std::uint32_t metadataRva = r.U32(header + 8, "CLR header");
  const std::uint32_t metadataSize = r.U32(header + 12, "CLR header");
  const std::uint64_t root = layout.Offset(metadataRva, kMeta);
  // The whole metadata block must lie in the file before any part of it is read.
  if (!r.Has(root, metadataSize)) ThrowReadFault("truncated CLR metadata");
  if (r.U32(root, kMeta) != 0x424a5342) ThrowReadFault("damaged CLR metadata (no BSJB signature)");
  const std::uint32_t versionLength = r.U32(root + 12, kMeta);
  if (versionLength > 255) ThrowReadFault("damaged CLR metadata (version string)");
  ClrInfo clr;
  const auto version = r.Bytes(root + 16, versionLength, kMeta);
  // The version field is NUL-padded; the text stops at the first NUL.
  for (const std::uint8_t c : version) {
    if (c == 0) break;
    clr.metadataVersion += static_cast<char>(c);
  }
  std::uint64_t at = root + 16 + versionLength;
  // Two bytes of flags come before the stream count.
  const std::uint16_t streamCount = r.U16(at + 2, kMeta);
  at += 4;
  std::optional<std::uint64_t> tables;
  Heap strings;
  Heap blobs;
  // At most 16 stream headers are read, whatever count the file claims.
  for (std::uint16_t i = 0; i < streamCount && i < 16; ++i) {
    const std::uint32_t offset = r.U32(at, kMeta);
    const std::uint32_t size = r.U32(at + 4, kMeta);
    const std::string name = r.CString(at + 8, 32, kMeta);
    // Each name takes its bytes plus a NUL, rounded up to a multiple of 4: "#~" takes 4 bytes and
    // "#Strings" takes 12.
    at += 8 + (name.size() + 4) / 4 * 4;
    if (!r.Has(root + offset, size)) ThrowReadFault("truncated CLR metadata (stream " + name + ")");
    // Both the compressed #~ and the uncompressed #- streams are accepted; a later stream of the
    // same name replaces an earlier one.
    if (name == "#~" || name == "#-") tables = root + offset;
    if (name == "#Strings") strings = {root + offset, size};
    if (name == "#Blob") blobs = {root + offset, size};
  }
  // Without a table stream, only the metadata version is filled in.
  if (!tables) return clr;
  Tables t(r, *tables, strings, blobs);
  clr.assemblyRefs = ReadAssemblyRefs(t);
  // This runs after the assembly references, so a damaged attribute still throws ReadFault.
  clr.targetFramework = ReadTargetFramework(t);
  return clr;
}

}  // namespace runvane::pe
