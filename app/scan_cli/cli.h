// runvane-scan's command line: the options, and one function per mode. The
// entry point (app/runvane_scan_main.cpp) gives what only the program itself
// can: the machine it runs on and the clock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/desktop.h"
#include "platform/hive/windows_root.h"
#include "platform/machine.h"
#include "reports/report_format.h"
#include "reports/report_writers.h"

namespace runvane::scan_cli {

struct Host {
  // The machine the program runs on and its ANSI conversion; empty where
  // there is none to scan (the host build).
  std::function<std::unique_ptr<platform::Machine>()> liveMachine;
  reports::AnsiEncoder liveAnsi;
  std::function<desktop::DateTime()> localNow;
  std::function<desktop::DateTime()> utcNow;
  // Makes standard output binary, so that UTF-8 and LF go out as they are.
  std::function<void()> binaryStdout;
  // Opens an offline Windows installation from its hive files; empty where
  // this build cannot read them (the Windows build: no hivex there).
  std::function<platform::OfflineWindows(const platform::OfflineWindowsOptions&)> offlineMachine;
  // Writes a whole file at once: no half-written file, no link planted
  // beside it followed (the desktop's writer on Windows, common/atomic_file.h
  // on the host).
  std::function<desktop::WriteResult(const std::string& path, const std::string& bytes)> writeFile;
  // Asks the web service for the public address ("0.0.0.0" when it gives
  // none); empty where this build has no HTTP (the host build).
  std::function<std::string()> publicAddress;
};

struct Options {
  std::string machineDir;
  platform::OfflineWindowsOptions offline;  // --windows-root, --user, --hive
  std::optional<reports::ReportFormat> format;
  std::string output;
  bool info = false;
  bool network = false;
  bool publicAddress = false;
  bool explain = false;
  std::vector<std::string> requirements;  // as written, one per --require
  std::vector<std::string> needsPaths;    // --needs PATH...
  std::optional<std::pair<std::string, std::string>> diff;

  bool WantsOffline() const {
    return !offline.windowsRoot.empty() || !offline.user.empty() || !offline.softwareHive.empty() ||
           !offline.systemHive.empty() || !offline.userHive.empty();
  }
};

// The options, or the status to exit with (0 after --help, 2 after the one
// line naming what is wrong).
struct ParsedOptions {
  std::optional<Options> options;
  int exitStatus = 0;
};
ParsedOptions ParseOptions(int argc, const char* const* argv);

extern const char* const kUsage;

// "runvane-scan: <message>" on standard error.
void Note(const std::string& message);
// The same; returns 2.
int Fail(const std::string& message);

// Writes the bytes to the file, or to standard output when `file` is
// empty; 0, or 2 after saying why. A file is never left half-written.
int Emit(const std::string& bytes, const std::string& file, const Host& host);

// The modes, each given checked options.
int RunLists(const Options& options, const Host& host);    // the lists; with --explain their evidence
int RunInfo(const Options& options, const Host& host);     // --info
int RunNetwork(const Options& options, const Host& host);  // --network
int RunReport(const Options& options, const Host& host);   // --format
int RunRequire(const Options& options, const Host& host);  // --require
int RunDiff(const Options& options, const Host& host);     // --diff
int RunNeeds(const Options& options, const Host& host);    // --needs

// Parses, checks and runs: what main returns.
int Run(int argc, const char* const* argv, const Host& host);

}  // namespace runvane::scan_cli
