#include "fleet/table_output.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "fleet/shown_text.h"
#include "reports/escape.h"

namespace runvane::fleet {
namespace {

// Columns as wide as their widest UTF-8 text, in code points.
std::size_t Width(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The column names, each once: "a", "a" -> "a", "a_2" (a JSON object, or
// a spreadsheet's header, keeps only one of two equal names).
std::vector<std::string> UniqueColumns(const std::vector<std::string>& columns) {
  std::set<std::string> taken(columns.begin(), columns.end());
  std::set<std::string> used;
  std::vector<std::string> out;
  for (const auto& c : columns) {
    std::string name = c;
    // "a_2" may be a column of its own: then "a_3".
    for (int n = 2; used.count(name) || (name != c && taken.count(name)); ++n) name = c + "_" + std::to_string(n);
    used.insert(name);
    out.push_back(name);
  }
  return out;
}

std::string Text(const Rows& rows) {
  std::vector<std::size_t> widths;
  std::vector<std::string> header;
  for (const auto& c : rows.columns) {
    header.push_back(EscapeControls(c));
    widths.push_back(Width(header.back()));
  }
  std::vector<std::vector<std::string>> shown;
  for (const auto& row : rows.rows) {
    auto& cells = shown.emplace_back();
    for (std::size_t i = 0; i < row.size(); ++i) {
      cells.push_back(EscapeControls(row[i].text.value_or("")));
      widths[i] = std::max(widths[i], Width(cells.back()));
    }
  }
  std::string out;
  const auto line = [&](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      text += cells[i];
      if (i + 1 < cells.size()) text += std::string(widths[i] - Width(cells[i]) + 2, ' ');
    }
    out += text + "\n";
  };
  line(header);
  std::vector<std::string> rules;
  for (const auto w : widths) rules.push_back(std::string(w, '-'));
  line(rules);
  for (const auto& cells : shown) line(cells);
  return out;
}

// A number as it is; any other text quoted through the reports' CSV cell
// (its formula guard: "=HYPERLINK(...)" stays text), control characters
// written out.
std::string CsvCell(const Cell& cell) {
  const std::string text = cell.text.value_or("");
  if (cell.number && !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos) return text;
  return "\"" + reports::CsvCellText(EscapeControls(text)) + "\"";
}

std::string Csv(const Rows& rows) {
  std::string out;
  const auto line = [&out](const std::vector<Cell>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + CsvCell(cells[i]);
    out += "\r\n";
  };
  std::vector<Cell> header;
  for (const auto& c : rows.columns) header.push_back({c, false});
  line(header);
  for (const auto& row : rows.rows) line(row);
  return out;
}

nlohmann::ordered_json JsonValue(const Cell& cell) {
  if (!cell.text) return nullptr;
  if (cell.number) {
    const auto parsed = nlohmann::ordered_json::parse(*cell.text, nullptr, false);
    if (parsed.is_number()) return parsed;
  }
  return *cell.text;
}

std::string Json(const Rows& rows) {
  // Keys in column order, as printed.
  auto array = nlohmann::ordered_json::array();
  for (const auto& row : rows.rows) {
    auto object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < row.size(); ++i) object[rows.columns[i]] = JsonValue(row[i]);
    array.push_back(std::move(object));
  }
  return array.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string FormatRows(const Rows& answer, OutputFormat format) {
  Rows rows;
  rows.columns = UniqueColumns(answer.columns);
  rows.rows = answer.rows;
  switch (format) {
    case OutputFormat::Text:
      return Text(rows);
    case OutputFormat::Csv:
      return Csv(rows);
    case OutputFormat::Json:
      return Json(rows);
  }
  return {};
}

}  // namespace runvane::fleet
