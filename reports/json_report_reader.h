// The lists of a JSON report read back, so that a saved report can stand
// for the scan it was made from (runvane-scan --diff).
#pragma once

#include <string>
#include <string_view>

#include "scan/scan_diff.h"

namespace runvane::reports {

struct ReadReportResult {
  bool ok = false;
  std::string error;  // one line: "not JSON: ...", "no \"odbc\" list"
  LineLists lists;
  std::string computer;      // sys_info's "computer"; empty when absent
  std::string generatedUtc;  // report's "generated_utc"; empty in reports made before it
};

// Reads the four lists of a JSON report, and who and when it describes, as
// WriteJsonReport writes them. A list whose "summary" count is 0 holds only
// its empty-list item, which is no line of the scan. The report is refused
// (ok false, the error says why) when a key stands twice in one object, a
// documented member has another type (a "computer" that is a number), or a
// list's items and its count disagree.
ReadReportResult ReadJsonReportLists(std::string_view json);

}  // namespace runvane::reports
