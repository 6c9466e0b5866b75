// The machine a mode scans: the sample folder of --machine, the offline
// installation of --windows-root/--hive, else the one the program runs on.
#pragma once

#include <memory>
#include <optional>

#include "app/scan_cli/cli.h"
#include "scan/scan.h"

namespace runvane::scan_cli {

struct OpenedMachine {
  std::unique_ptr<platform::Machine> machine;
  reports::AnsiEncoder toAnsi;  // a snapshot names its code page
  // After the reads: the first damaged record they met in a hive file
  // (naming it), or empty; absent where nothing read can be damaged.
  std::function<std::string()> fault;
  // An offline installation's: where its paths lie on the host.
  std::function<std::optional<std::string>(std::string_view)> hostPath;
  // A sample folder's description (--machine), which lists only the files
  // its `[files]` section names.
  bool described = false;
};

// Empty after saying on standard error why it cannot be opened.
std::optional<OpenedMachine> OpenMachine(const Options& options, const Host& host);

// 2 after naming the damaged record the reads met (a hive's record read as
// missing would make a quietly wrong answer), else 0.
int FaultStatus(const OpenedMachine& opened);

// The offline installation as a machine, with its ANSI conversion; empty
// after setting `error`.
std::optional<OpenedMachine> OpenOffline(const platform::OfflineWindowsOptions& options, const Host& host,
                                         std::string& error);

// One scan of the machine, in the machine's collation; with evidence kept
// when asked (--explain).
ScanLists ScanMachine(const platform::Machine& m, bool keepEvidence = false);

}  // namespace runvane::scan_cli
