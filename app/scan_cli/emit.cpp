/*
 * Writes a mode's output to the --output file when one is named, else to standard output, and
 * returns the resulting exit status, 0 once written.
 */
#include <cstdio>

#include "app/scan_cli/cli.h"

namespace runvane::scan_cli {

int Emit(const std::string& bytes, const std::string& file, const Host& host) {
  if (!file.empty()) {
    const desktop::WriteResult written = host.writeFile(file, bytes);
    return written.ok ? 0 : Fail("cannot write " + file + ": " + written.errorText);
  }
  if (host.binaryStdout) host.binaryStdout();
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}

}  // namespace runvane::scan_cli
