/*
 * Renders the scan lists as LF-ended text. It writes the summary line, then for each category in
 * Categories() order a blank line, its title and its lines, each optionally followed by its
 * evidence indented four spaces.
 */
#include "scan/list_text.h"

#include "detect/evidence.h"

namespace runvane {

std::vector<std::string> EvidenceLines(const ResultList& list, const std::string& text) {
  std::vector<std::string> lines;
  for (const detect::Evidence& from : list.EvidenceOf(text)) lines.push_back(detect::DescribeEvidence(from));
  return lines;
}

std::string ListsText(const ScanLists& lists, bool withEvidence) {
  std::string out = SummaryLine(lists) + "\n";
  for (const CategoryInfo& c : Categories()) {
    out += "\n";
    out += c.title;
    out += "\n";
    const ResultList& list = lists[c.category];
    for (const std::string& line : list.Lines()) {
      out += line + "\n";
      if (!withEvidence) continue;
      for (const std::string& from : EvidenceLines(list, line)) out += "    " + from + "\n";
    }
  }
  return out;
}

}  // namespace runvane
