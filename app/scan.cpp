/*
 * Runs one scan of a machine into four result lists. RunScan clears the lists, runs the detectors
 * in a fixed order, and folds duplicates in each list. The optional observer's two calls bracket
 * this work, and the second one receives SummaryLine's text.
 */
#include "app/scan.h"

#include <unordered_set>

#include "common/text.h"
#include "detect/detectors.h"

namespace runvane {

void RunScan(const platform::Machine& machine, ScanLists& lists, ScanObserver* observer) {
  if (observer) observer->ScanStarting();

  // The lists are reused across rescans, so the old lines must go before the detectors add new
  // ones.
  lists.net.Clear();
  lists.vc.Clear();
  lists.odbc.Clear();
  lists.legacy.Clear();

  // Each detector only adds to its own list; one that stops part-way keeps
  // what it added, and the next runs regardless.
  detect::DetectDotNet(machine, lists.net);
  detect::DetectVcRuntimes(machine, lists.vc);
  detect::DetectOdbcDrivers(machine, lists.odbc);
  detect::DetectLegacy(machine, lists.legacy);

  // Duplicates are removed after all detectors have run, so the summary counts the folded lists.
  RemoveDuplicates(lists.net);
  RemoveDuplicates(lists.vc);
  RemoveDuplicates(lists.odbc);
  RemoveDuplicates(lists.legacy);

  if (observer) observer->ScanFinished(SummaryLine(lists));
}

void RemoveDuplicates(ResultList& list) {
  const auto& lines = list.Lines();
  std::vector<bool> drop(lines.size(), false);
  std::unordered_set<std::string> seen;
  // Walking from the end makes the last line of each group the one kept. For example, "B " at 0
  // and "b" at 1 both key to "b", so index 0 is dropped.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (!seen.insert(ToLower(TrimSpaces(lines[i]))).second) drop[i] = true;
  }
  list.RemoveWhere(drop);
}

std::string SummaryLine(const ScanLists& lists) {
  return "Ready - Found " + std::to_string(lists.net.Count()) + " .NET Frameworks, " +
         std::to_string(lists.vc.Count()) + " VC++ Redistributables, " + std::to_string(lists.odbc.Count()) +
         " ODBC Drivers and " + std::to_string(lists.legacy.Count()) + " Legacy components.";
}

}  // namespace runvane
