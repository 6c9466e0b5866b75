#include "reports/json_report_reader.h"

#include <nlohmann/json.hpp>

#include "reports/report_writers.h"

namespace runvane::reports {

ReadReportResult ReadJsonReportLists(std::string_view json) {
  ReadReportResult result;
  // No exceptions: a parse error comes back as a discarded value.
  const auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) {
    result.error = "not a JSON document";
    return result;
  }
  const auto fail = [&result](std::string why) {
    result.error = std::move(why);
    return result;
  };
  if (!doc.is_object() || !doc.contains("summary") || !doc["summary"].is_object()) {
    return fail("not a Runvane JSON report (no \"summary\" object)");
  }
  const auto& summary = doc["summary"];
  for (const CategoryInfo& c : Categories()) {
    const JsonListNames names = JsonNamesOf(c.category);
    if (!summary.contains(names.countName) || !summary[names.countName].is_number_unsigned()) {
      return fail(std::string("no count \"") + names.countName + "\" in \"summary\"");
    }
    if (!doc.contains(names.listName) || !doc[names.listName].is_array()) {
      return fail(std::string("no \"") + names.listName + "\" list");
    }
    const auto& items = doc[names.listName];
    auto& lines = result.lists[static_cast<std::size_t>(c.category)];
    if (summary[names.countName].get<std::uint64_t>() == 0) continue;  // only the empty-list item
    for (const auto& item : items) {
      if (!item.is_string()) return fail(std::string("a \"") + names.listName + "\" item that is not a string");
      lines.push_back(item.get<std::string>());
    }
  }
  // Optional facts: a report lacking them still stands for its scan.
  const auto text = [&doc](const char* object, const char* key) {
    if (!doc.contains(object) || !doc[object].is_object() || !doc[object].contains(key)) return std::string();
    const auto& value = doc[object][key];
    return value.is_string() ? value.get<std::string>() : std::string();
  };
  result.computer = text("sys_info", "computer");
  result.generatedUtc = text("report", "generated_utc");
  result.ok = true;
  return result;
}

}  // namespace runvane::reports
