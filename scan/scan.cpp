#include "scan/scan.h"

#include <unordered_map>
#include <unordered_set>

#include "common/text.h"
#include "platform/scan_cache.h"

namespace runvane {

ScanLists::ScanLists(const ResultList::Compare& compare) : lists_(kCategoryCount, ResultList(compare)) {}

bool ScanLists::AllEmpty() const {
  for (const ResultList& list : lists_) {
    if (list.Count() != 0) return false;
  }
  return true;
}

void RunScan(const platform::Machine& machine, ScanLists& lists, ScanObserver* observer) {
  if (observer) observer->ScanStarting();

  for (const CategoryInfo& c : Categories()) lists[c.category].Clear();
  // Each detector only adds to its own list; one that stops part-way keeps
  // what it added, and the next runs regardless. They share one read of the
  // machine, dropped when the scan ends.
  const platform::ScanCache cached(machine);
  for (const CategoryInfo& c : Categories()) c.detect(cached, lists[c.category]);
  for (const CategoryInfo& c : Categories()) RemoveDuplicates(lists[c.category]);

  if (observer) observer->ScanFinished(SummaryLine(lists));
}

namespace {

// As below, and the evidence of each removed line goes to the one kept.
void RemoveDuplicatesKeepingEvidence(ResultList& list) {
  const auto& lines = list.Lines();
  std::vector<bool> drop(lines.size(), false);
  std::unordered_map<std::string, std::size_t> kept;  // trimmed, lower-cased text -> index
  // Bottom up: a removed line stands above the kept one, so putting its
  // evidence in front keeps the records in list order.
  for (std::size_t i = lines.size(); i-- > 0;) {
    const auto [at, inserted] = kept.try_emplace(ToLower(TrimSpaces(lines[i])), i);
    if (inserted) continue;
    drop[i] = true;
    list.MergeEvidence(lines[i], lines[at->second]);
  }
  list.RemoveWhere(drop);
}

}  // namespace

void RemoveDuplicates(ResultList& list) {
  if (list.KeepsEvidence()) return RemoveDuplicatesKeepingEvidence(list);
  const auto& lines = list.Lines();
  std::vector<bool> drop(lines.size(), false);
  std::unordered_set<std::string> seen;
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (!seen.insert(ToLower(TrimSpaces(lines[i]))).second) drop[i] = true;
  }
  list.RemoveWhere(drop);
}

std::string SummaryLine(const ScanLists& lists) {
  // "7 .NET Frameworks, 12 VC++ Redistributables, 3 ODBC Drivers and 0 Legacy components."
  std::string line = "Ready - Found ";
  const auto& categories = Categories();
  for (std::size_t i = 0; i < categories.size(); ++i) {
    if (i > 0) line += i + 1 == categories.size() ? " and " : ", ";
    line += std::to_string(lists[categories[i].category].Count()) + " " + categories[i].summaryNoun;
  }
  return line + ".";
}

}  // namespace runvane
