// --diff OLD NEW: what changed from one scan to another, as text or as one
// JSON object; exit status 0 when equal, 1 when not, 2 when a side cannot
// be read.
#include "app/scan_cli/cli.h"
#include "app/scan_cli/diff_output.h"
#include "app/scan_cli/scan_input.h"

namespace runvane::scan_cli {

int RunDiff(const Options& options, const Host& host) {
  const ScanInput before = OpenScanInput(options.diff->first, host);
  if (!before.ok) return NoteFailure(before.error);
  const ScanInput after = OpenScanInput(options.diff->second, host);
  if (!after.ok) return NoteFailure(after.error);
  const auto diff = DiffScans(before.lists, after.lists);
  const std::string out = options.format ? FormatDiffJson(diff) : FormatDiffText(diff);
  const int status = Emit(out, options.output, host);
  return status != 0 ? status : diff.empty() ? 0 : 1;
}

}  // namespace runvane::scan_cli
