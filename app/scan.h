// The scan run: clear the four lists, run the detectors in their fixed order,
// drop duplicate lines, and produce the summary line.
#pragma once

#include <string>

#include "app/result_list.h"
#include "platform/machine.h"

namespace runvane {

// What the window does around a scan (indicator colours, busy cursor, status
// text, redraw lock). The console command runs a scan without one.
class ScanObserver {
 public:
  virtual ~ScanObserver() = default;
  // Scanning colours, hourglass, "Scanning... Please wait!", pending
  // messages once, then redraw suspended.
  virtual void ScanStarting() {}
  // Ready colours, default cursor, the summary line, redraw resumed.
  virtual void ScanFinished(const std::string& summaryLine) { (void)summaryLine; }
};

void RunScan(const platform::Machine& machine, ScanLists& lists, ScanObserver* observer = nullptr);

// Keeps one line of each group whose trimmed, lower-cased texts are equal:
// the one standing lowest in the list.
void RemoveDuplicates(ResultList& list);

// "Ready - Found 7 .NET Frameworks, 12 VC++ Redistributables, 3 ODBC Drivers
// and 0 Legacy components."
std::string SummaryLine(const ScanLists& lists);

// The list titles as the window shows them above each list, in window order.
inline constexpr const char* kListTitles[4] = {
    "Microsoft .NET Frameworks",
    "Microsoft VC++ Redistributables",
    "ODBC Drivers/Connectors",
    "Legacy Software and Components",
};

}  // namespace runvane
