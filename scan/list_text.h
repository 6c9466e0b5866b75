// The four lists as text, in the one form runvane-scan prints them and the
// window's Copy All Lists puts on the clipboard: the summary line, then per
// list an empty line, its title and its lines. With the evidence each line is
// followed by where it came from, four spaces in.
#pragma once

#include <string>
#include <vector>

#include "scan/scan.h"

namespace runvane {

// LF line breaks, one after every line.
std::string ListsText(const ScanLists& lists, bool withEvidence);

// What --explain prints under the line `text` of `list`, without the
// indentation: "from HKLM (32-bit view) SOFTWARE\...\{GUID} : DisplayName".
// Empty when the list keeps no evidence.
std::vector<std::string> EvidenceLines(const ResultList& list, const std::string& text);

}  // namespace runvane
