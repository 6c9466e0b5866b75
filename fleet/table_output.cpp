#include "fleet/table_output.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace runvane::fleet {
namespace {

// Columns as wide as their widest UTF-8 text, in code points.
std::size_t Width(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Text(const Rows& rows) {
  std::vector<std::size_t> widths;
  for (const auto& c : rows.columns) widths.push_back(Width(c));
  for (const auto& row : rows.rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i].text.value_or("")));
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
  line(rows.columns);
  std::vector<std::string> rules;
  for (const auto w : widths) rules.push_back(std::string(w, '-'));
  line(rules);
  for (const auto& row : rows.rows) {
    std::vector<std::string> cells;
    for (const auto& c : row) cells.push_back(c.text.value_or(""));
    line(cells);
  }
  return out;
}

std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string Csv(const Rows& rows) {
  std::string out;
  const auto line = [&out](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + CsvCell(cells[i]);
    out += "\r\n";
  };
  line(rows.columns);
  for (const auto& row : rows.rows) {
    std::vector<std::string> cells;
    for (const auto& c : row) cells.push_back(c.text.value_or(""));
    line(cells);
  }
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

std::string FormatRows(const Rows& rows, OutputFormat format) {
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
