#include <cstdio>

#include "app/scan_cli/cli.h"

namespace runvane::scan_cli {

int Emit(const std::string& bytes, const std::string& file, const Host& host) {
  if (!file.empty()) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return NoteFailure("cannot write " + file);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) == 0 && ok) return 0;
    std::remove(file.c_str());  // no half-written report stays
    return NoteFailure("cannot write " + file);
  }
  if (host.binaryStdout) host.binaryStdout();
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}

}  // namespace runvane::scan_cli
