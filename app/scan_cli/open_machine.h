// The machine a mode scans: the sample folder of --machine, else the one
// the program runs on.
#pragma once

#include <memory>
#include <optional>

#include "app/scan_cli/cli.h"
#include "scan/scan.h"

namespace runvane::scan_cli {

struct OpenedMachine {
  std::unique_ptr<platform::Machine> machine;
  reports::AnsiEncoder toAnsi;  // a snapshot names its code page
};

// Empty after saying on standard error why it cannot be opened.
std::optional<OpenedMachine> OpenMachine(const Options& options, const Host& host);

// One scan of the machine, in the machine's collation; with evidence kept
// when asked (--explain).
ScanLists ScanMachine(const platform::Machine& m, bool keepEvidence = false);

}  // namespace runvane::scan_cli
