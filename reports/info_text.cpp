/*
 * Parses and reshapes the CR LF information texts: one splitter feeds both the pair reader and the
 * HTML renderer, while key normalizing and group collapsing work on whole strings.
 */
#include "reports/info_text.h"

#include "common/text.h"
#include "reports/escape.h"

namespace runvane::reports {
namespace {

// Always returns at least one line: an empty text gives one empty line, and a text ending in CR LF
// gives an empty last line.
std::vector<std::string_view> SplitAtCrLf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::vector<InfoPair> ReadInfoPairs(std::string_view text) {
  std::vector<InfoPair> pairs;
  for (const std::string_view line : SplitAtCrLf(text)) {
    if (IsBlank(line)) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    pairs.push_back({TrimSpaces(line.substr(0, colon)), TrimSpaces(line.substr(colon + 1))});
  }
  return pairs;
}

std::string NormalizeReportKey(std::string_view key) {
  std::string out = ToLower(key);
  for (char& ch : out) {
    if (ch == ' ' || ch == '/') ch = '_';
  }
  return out;
}

std::string CollapseInfoText(std::string_view text) { return ReplaceAll(text, "\r\n\r\n", "\r\n"); }

std::string HtmlBoldKeys(std::string_view text) {
  const std::vector<std::string_view> lines = SplitAtCrLf(text);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (IsBlank(line)) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      out += HtmlEscape(line);
    } else {
      out += "<strong>" + HtmlEscape(line.substr(0, colon + 1)) + "</strong>" + HtmlEscape(line.substr(colon + 1));
    }
    // The check uses the index, not the kept lines, so the output ends in CR LF when the last
    // lines are blank; "A: 1\r\n\r\nB: 2" gives "<strong>A:</strong> 1\r\n<strong>B:</strong> 2".
    if (i + 1 < lines.size()) out += "\r\n";
  }
  return out;
}

}  // namespace runvane::reports
