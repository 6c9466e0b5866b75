// Reading the information texts (hardware and OS summaries) into the
// reports: "Key: value" lines split by CR LF, groups split by an empty line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runvane::reports {

struct InfoPair {
  std::string key;
  std::string value;
  bool operator==(const InfoPair&) const = default;
};

// Lines split at CR LF only; empty, all-space and colon-less lines skipped;
// key and value cut at the first colon and trimmed of spaces:
// "Installed on: 01.02.2020 10:11:12" -> {"Installed on", "01.02.2020 10:11:12"}.
std::vector<InfoPair> ReadInfoPairs(std::string_view text);

// Lower case, spaces and slashes as "_": "PAGE File" -> "page_file",
// "A/B C" -> "a_b_c".
std::string NormalizeReportKey(std::string_view key);

// Every CR LF CR LF replaced by one CR LF in one pass from the left, so a
// summary with one empty line between its groups has none left.
std::string CollapseInfoText(std::string_view text);

// The text for an HTML <pre>: each non-blank line escaped, its key up to
// and including the first colon in <strong>; blank lines dropped; CR LF
// after each kept line but the text's last line.
std::string HtmlBoldKeys(std::string_view text);

}  // namespace runvane::reports
