// The scan run: clear the lists, run the detectors in table order, drop
// duplicate lines, and produce the summary line.
#pragma once

#include <string>
#include <vector>

#include "platform/machine.h"
#include "scan/categories.h"
#include "scan/result_list.h"

namespace runvane {

// The lines of a scan, one list per category, in table order.
class ScanLists {
 public:
  explicit ScanLists(const ResultList::Compare& compare);

  ResultList& operator[](Category c) { return lists_[static_cast<std::size_t>(c)]; }
  const ResultList& operator[](Category c) const { return lists_[static_cast<std::size_t>(c)]; }
  ResultList& At(std::size_t index) { return lists_[index]; }
  const ResultList& At(std::size_t index) const { return lists_[index]; }
  // True when no list holds a line.
  bool AllEmpty() const;

 private:
  std::vector<ResultList> lists_;
};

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
// the one standing lowest in the list. When the list keeps evidence, the
// kept line lists where each line of its group came from.
void RemoveDuplicates(ResultList& list);

// "Ready - Found 7 .NET Frameworks, 12 VC++ Redistributables, 3 ODBC Drivers
// and 0 Legacy components."
std::string SummaryLine(const ScanLists& lists);

}  // namespace runvane
