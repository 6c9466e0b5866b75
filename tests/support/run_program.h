// Runs a shell command line the way a script would and keeps what it printed:
// the exit status, standard output and standard error apart. Host tests only
// (POSIX popen).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "test_files.h"

namespace runvane::testing {

struct ProgramRun {
  int status = -1;  // -1: it could not start or did not exit normally
  std::string out;
  std::string err;
};

// `command` runs under /bin/sh; "2>&1" at its end merges the two streams
// into `out`.
inline ProgramRun RunProgram(const std::string& command) {
  const std::filesystem::path errFile = FreshTestFolder("stderr") / "stderr.txt";
  const std::string line = "(" + command + ") 2>'" + errFile.string() + "'";
  ProgramRun run;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  run.err = ReadFile(errFile);
  return run;
}

}  // namespace runvane::testing
