// runvane-reg2hive SAMPLE_DIR ROOT: writes the sample machine (its .reg
// exports and machine.ini) as the folder of an offline Windows installation
// below ROOT, for runvane-scan --windows-root ROOT and as fuzzing seeds.
#include <cstdio>
#include <string>

#include "windows_root_layout.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: runvane-reg2hive SAMPLE_DIR ROOT\n", stderr);
    return 2;
  }
  std::string error;
  if (!runvane::hivetest::WriteSampleWindowsRoot(argv[1], argv[2], error)) {
    std::fprintf(stderr, "runvane-reg2hive: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
