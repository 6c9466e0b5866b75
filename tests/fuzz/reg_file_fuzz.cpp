// libFuzzer target: any bytes as a registry export file (scripts/fuzz.sh).
// The reader must end with a result, never crash, whatever the bytes; the
// store it filled must then answer reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/snapshot/reg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runvane::platform;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RegistryStore store;
  const RegFileResult result = ApplyRegFile(bytes, store);
  if (!result.ok && result.error.empty()) __builtin_trap();  // a fault always says what it is
  for (const RegRoot root : {RegRoot::LocalMachine, RegRoot::CurrentUser}) {
    for (const auto& top : store.SubKeyNames(root, "")) {
      for (const auto& name : store.ValueNames(root, top)) store.Value(root, top, name);
      store.SubKeyNames(root, top);
    }
  }
  // The streaming reader fed in small chunks, in each encoding: lines,
  // UTF-16 units and surrogate pairs cut by a chunk end.
  for (const RegFileEncoding encoding : {RegFileEncoding::Utf16Le, RegFileEncoding::Utf8, RegFileEncoding::Cp1252}) {
    RegistryStore chunked;
    RegFileReader reader(chunked, encoding);
    for (std::size_t at = 0; at < bytes.size(); at += 7) reader.Feed(bytes.substr(at, 7));
    reader.Finish();
  }
  return 0;
}
