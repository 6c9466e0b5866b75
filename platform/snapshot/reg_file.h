// Reads the registry export files that the registry editor and `reg export`
// write: "REGEDIT4" (8-bit text) and "Windows Registry Editor Version 5.00"
// (UTF-16LE with BOM, or UTF-8), and applies them to a RegistryStore.
//
// The text is read as a stream of lines: a workstation's export of many
// megabytes costs time in proportion to its size and no more memory than
// the longest line beside what it adds to the store.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/snapshot/registry_store.h"

namespace runvane::platform {

struct RegFileResult {
  bool ok = true;
  int line = 0;       // 1-based line of the fault; 0 for a fault of the whole file
  std::string error;  // "bad dword value", ...
};

// How the file's bytes spell its text: UTF-16LE and UTF-8 by their BOM,
// otherwise UTF-8 when the whole file decodes as such, else Windows-1252.
enum class RegFileEncoding { Utf16Le, Utf8, Cp1252 };

// Takes the file's bytes in chunks of any size, BOM already removed.
class RegFileReader {
 public:
  RegFileReader(RegistryStore& store, RegFileEncoding encoding);
  ~RegFileReader();
  RegFileReader(const RegFileReader&) = delete;
  RegFileReader& operator=(const RegFileReader&) = delete;

  // False once a fault has been found; later chunks are then ignored.
  bool Feed(std::string_view bytes);
  // The result, after the last chunk.
  RegFileResult Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Applies the file's keys, values and deletions to the store, as an import
// would. On a fault the store may hold the lines before it.
RegFileResult ApplyRegFile(std::string_view bytes, RegistryStore& store);

// The same for a file on disk, read in chunks; `error` names the fault
// without the file's name.
RegFileResult ApplyRegFileAt(const std::string& path, RegistryStore& store);

}  // namespace runvane::platform
