// Which machine runvane-scan reads, from its command-line options: the
// machine it runs on (Windows build), a sample folder (--machine DIR), or
// an offline Windows installation (--windows-root DIR, --user NAME,
// --hive software|system|user=FILE; Linux build only).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/hive/windows_root.h"
#include "platform/machine.h"
#include "reports/report_writers.h"

namespace runvane {

struct ScanSourceOptions {
  std::string machineDir;                   // --machine DIR
  platform::OfflineWindowsOptions offline;  // --windows-root, --user, --hive
};

// The usage lines of the options above.
extern const char* const kScanSourceUsage;

// Takes the source option at argv[i] (with its argument) into `options`:
// the number of arguments used, 0 when argv[i] is no source option. A
// malformed one sets `error`.
int TakeScanSourceOption(int argc, char** argv, int i, ScanSourceOptions& options, std::string& error);

struct ScanSource {
  std::unique_ptr<platform::Machine> machine;  // null on failure
  std::string error;                           // one line naming what is at fault
  reports::AnsiEncoder toAnsi;                 // the machine's ANSI code page
  // After the scan: the first damaged record the reads met (naming the
  // file), empty when none or when the source cannot be damaged.
  std::function<std::string()> fault;
};

ScanSource OpenScanSource(const ScanSourceOptions& options);

}  // namespace runvane
