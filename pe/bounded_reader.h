// The one way the PE reader reaches a file's bytes: every read names what
// it reads ("import table") and is checked against the file's size first.
// A read past the end, or one the source fails, raises ReadFault, which the
// reader's entry point (pe/pe_reader.h) turns into its one-line error
// ("truncated import table"); it never leaves the pe/ folder.
//
// Bytes are fetched in aligned blocks and kept, so that the many small reads
// of an import table (one name after another) cost a few file reads.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "pe/byte_source.h"

namespace runvane::pe {

struct ReadFault {
  std::string message;  // "truncated import table"
};

class BoundedReader {
 public:
  explicit BoundedReader(ByteSource& source) : source_(source), size_(source.Size()) {}

  std::uint64_t Size() const { return size_; }
  bool Has(std::uint64_t offset, std::uint64_t size) const { return offset <= size_ && size <= size_ - offset; }

  // `size` bytes at `offset`, or ReadFault("truncated " + what).
  std::vector<std::uint8_t> Bytes(std::uint64_t offset, std::size_t size, const char* what);
  std::uint8_t U8(std::uint64_t offset, const char* what);
  std::uint16_t U16(std::uint64_t offset, const char* what);
  std::uint32_t U32(std::uint64_t offset, const char* what);
  std::uint64_t U64(std::uint64_t offset, const char* what);
  // A NUL-terminated string of at most `limit` bytes; one that reaches the
  // end of the file or the limit without its NUL is a fault.
  std::string CString(std::uint64_t offset, std::size_t limit, const char* what);

 private:
  static constexpr std::uint64_t kBlock = 4096;
  const std::vector<std::uint8_t>& Block(std::uint64_t index, const char* what);
  void Copy(std::uint64_t offset, std::size_t size, std::uint8_t* out, const char* what);

  ByteSource& source_;
  std::uint64_t size_;
  std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> blocks_;
};

[[noreturn]] void ThrowReadFault(std::string message);

// Reads one record's fields one after the other, in the order the format
// lays them out, each checked by the reader against `what`:
//   FieldCursor c(r, at, "file header");
//   header.machine = c.U16();
//   header.numberOfSections = c.U16();
class FieldCursor {
 public:
  FieldCursor(BoundedReader& reader, std::uint64_t at, const char* what) : r_(reader), at_(at), what_(what) {}

  std::uint8_t U8() { return Next(&BoundedReader::U8, 1); }
  std::uint16_t U16() { return Next(&BoundedReader::U16, 2); }
  std::uint32_t U32() { return Next(&BoundedReader::U32, 4); }
  std::uint64_t U64() { return Next(&BoundedReader::U64, 8); }
  // A field that is 4 bytes in PE32 and 8 in PE32+ (the image base, the stack sizes).
  std::uint64_t Address(bool wide) { return wide ? U64() : U32(); }
  void Skip(std::uint64_t size) { at_ += size; }

  // The next field, as wide as its type: Read(header.machine) reads 2 bytes.
  void Read(std::uint8_t& field) { field = U8(); }
  void Read(std::uint16_t& field) { field = U16(); }
  void Read(std::uint32_t& field) { field = U32(); }
  void Read(std::uint64_t& field) { field = U64(); }
  // A record's fields in the order its Fields() names them.
  template <typename Record>
  void ReadFields(Record& record) {
    std::apply([this](auto&... field) { (Read(field), ...); }, record.Fields());
  }

 private:
  template <typename Value>
  Value Next(Value (BoundedReader::*read)(std::uint64_t, const char*), std::uint64_t size) {
    const Value value = (r_.*read)(at_, what_);
    at_ += size;
    return value;
  }

  BoundedReader& r_;
  std::uint64_t at_;
  const char* what_;
};

}  // namespace runvane::pe
