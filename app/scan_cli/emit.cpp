#include <cstdio>

#include "app/scan_cli/cli.h"
#include "platform/local_files.h"

namespace runvane::scan_cli {

int Emit(const std::string& bytes, const std::string& file, const Host& host) {
  if (!file.empty()) {
    // Whole or not at all: a report is never left half-written.
    const auto written = platform::local::ReplaceWholeFile(file, bytes);
    return written.ok ? 0 : NoteFailure("cannot write " + file + ": " + written.errorText);
  }
  if (host.binaryStdout) host.binaryStdout();
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}

}  // namespace runvane::scan_cli
