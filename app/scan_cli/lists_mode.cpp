// The default mode: the summary line, then each list's title and its lines,
// as the window shows them. With --explain each line is followed by where
// it came from, four spaces in.
#include "app/scan_cli/open_machine.h"
#include "scan/list_text.h"

namespace runvane::scan_cli {

int RunLists(const Options& options, const Host& host) {
  const auto opened = OpenMachine(options, host);
  if (!opened) return 2;
  const ScanLists lists = ScanMachine(*opened->machine, options.explain);
  if (const int status = FaultStatus(*opened)) return status;
  return Emit(ListsText(lists, options.explain), options.output, host);
}

}  // namespace runvane::scan_cli
