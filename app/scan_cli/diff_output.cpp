/*
 * Renders a list of per-category diffs as plain text or as one JSON object. Both forms name each
 * list by its category's title from Categories(). The text form prints one "+ " or "- " line per
 * change, while the JSON form splits each list's changes into added and removed string arrays.
 */
#include "app/scan_cli/diff_output.h"

#include "reports/escape.h"

namespace runvane::scan_cli {
namespace {

const char* TitleOf(Category c) { return Categories()[static_cast<std::size_t>(c)].title; }

// Writes a JSON array of the escaped lines whose added flag matches; with none it writes [].
void AppendJsonStrings(std::string& out, const std::vector<LineChange>& changes, bool added) {
  out += "[";
  bool first = true;
  for (const auto& change : changes) {
    if (change.added != added) continue;
    out += first ? "\"" : ", \"";
    out += reports::JsonEscape(change.line) + "\"";
    first = false;
  }
  out += "]";
}

}  // namespace

std::string FormatDiffText(const std::vector<ListDiff>& diff) {
  std::string out;
  for (const auto& list : diff) {
    // A blank line separates consecutive lists, and text lines go out unescaped.
    if (!out.empty()) out += "\n";
    out += TitleOf(list.category);
    out += "\n";
    for (const auto& change : list.changes) out += (change.added ? "+ " : "- ") + change.line + "\n";
  }
  return out;
}

std::string FormatDiffJson(const std::vector<ListDiff>& diff) {
  std::string out = "{\n  \"equal\": ";
  // equal is true exactly when the diff holds no lists.
  out += diff.empty() ? "true" : "false";
  out += ",\n  \"lists\": [";
  for (std::size_t i = 0; i < diff.size(); ++i) {
    out += i ? ",\n    {\"title\": \"" : "\n    {\"title\": \"";
    out += reports::JsonEscape(TitleOf(diff[i].category));
    out += "\", \"added\": ";
    AppendJsonStrings(out, diff[i].changes, true);
    out += ", \"removed\": ";
    AppendJsonStrings(out, diff[i].changes, false);
    out += "}";
  }
  // An empty diff closes "lists": [] on the same line.
  out += diff.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace runvane::scan_cli
