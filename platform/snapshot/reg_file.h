// Reads the registry export files that the registry editor and `reg export`
// write: "REGEDIT4" (8-bit text) and "Windows Registry Editor Version 5.00"
// (UTF-16LE with BOM, or UTF-8), and applies them to a RegistryStore.
#pragma once

#include <string>
#include <string_view>

#include "platform/snapshot/registry_store.h"

namespace runvane::platform {

struct RegFileResult {
  bool ok = true;
  int line = 0;       // 1-based line of the fault; 0 for a fault of the whole file
  std::string error;  // "bad dword value", ...
};

// Applies the file's keys, values and deletions to the store, as an import
// would. On a fault the store may hold the lines before it.
RegFileResult ApplyRegFile(std::string_view bytes, RegistryStore& store);

}  // namespace runvane::platform
