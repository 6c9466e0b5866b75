// The default mode: the summary line, then each list's title and its lines,
// as the window shows them. With --explain each line is followed by where
// it came from, four spaces in.
#include "app/scan_cli/open_machine.h"
#include "detect/evidence.h"

namespace runvane::scan_cli {

int RunLists(const Options& options, const Host& host) {
  const auto opened = OpenMachine(options, host);
  if (!opened) return 2;
  const ScanLists lists = ScanMachine(*opened->machine, options.explain);
  if (const int status = FaultStatus(*opened)) return status;
  std::string out = SummaryLine(lists) + "\n";
  for (const CategoryInfo& c : Categories()) {
    out += "\n";
    out += c.title;
    out += "\n";
    const ResultList& list = lists[c.category];
    for (const auto& line : list.Lines()) {
      out += line + "\n";
      if (!options.explain) continue;
      for (const auto& from : list.EvidenceOf(line)) out += "    " + detect::DescribeEvidence(from) + "\n";
    }
  }
  return Emit(out, options.output, host);
}

}  // namespace runvane::scan_cli
