#include "reports/json_report_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "reports/report_writers.h"

namespace runvane::reports {
namespace {

using Json = nlohmann::json;

// The text members of the report's objects, as WriteJsonReport writes them:
// present or not, each must be a string.
struct TextMembers {
  const char* object;
  std::vector<const char*> keys;  // empty: every member of the object
};
const TextMembers kTextMembers[] = {
    {"report", {"app", "version", "generated", "generated_utc"}},
    {"sys_info", {"computer", "user", "privileges"}},
    {"hw_info", {}},
    {"os_info", {}},
};

// The parse, or a discarded value when the text is no JSON document or an
// object names one key twice (the reader would keep only one of them).
Json ParseWithoutDuplicateKeys(std::string_view json, std::string& duplicate) {
  std::vector<std::set<std::string>> keysOfOpenObjects;
  const auto watch = [&](int, Json::parse_event_t event, Json& value) {
    if (event == Json::parse_event_t::object_start) {
      keysOfOpenObjects.emplace_back();
    } else if (event == Json::parse_event_t::object_end && !keysOfOpenObjects.empty()) {
      keysOfOpenObjects.pop_back();
    } else if (event == Json::parse_event_t::key && !keysOfOpenObjects.empty() &&
               !keysOfOpenObjects.back().insert(value.get<std::string>()).second && duplicate.empty()) {
      duplicate = value.get<std::string>();
    }
    return true;
  };
  return Json::parse(json, watch, false);
}

}  // namespace

ReadReportResult ReadJsonReportLists(std::string_view json) {
  ReadReportResult result;
  const auto fail = [&result](std::string why) {
    result.error = std::move(why);
    return result;
  };
  // No exceptions: a parse error comes back as a discarded value.
  std::string duplicate;
  const Json doc = ParseWithoutDuplicateKeys(json, duplicate);
  if (doc.is_discarded()) return fail("not a JSON document");
  if (!duplicate.empty()) return fail("the key \"" + duplicate + "\" stands twice in one object");
  if (!doc.is_object() || !doc.contains("summary") || !doc["summary"].is_object()) {
    return fail("not a Runvane JSON report (no \"summary\" object)");
  }
  for (const TextMembers& m : kTextMembers) {
    if (!doc.contains(m.object)) continue;
    const Json& object = doc[m.object];
    if (!object.is_object()) return fail(std::string("\"") + m.object + "\" is not an object");
    for (const auto& [key, value] : object.items()) {
      const bool documented = m.keys.empty() || std::find_if(m.keys.begin(), m.keys.end(), [&key = key](const char* k) {
                                                  return key == k;
                                                }) != m.keys.end();
      if (documented && !value.is_string()) {
        return fail(std::string("\"") + m.object + "\" member \"" + key + "\" is not a string");
      }
    }
  }
  const auto& summary = doc["summary"];
  std::uint64_t total = 0;
  for (const CategoryInfo& c : Categories()) {
    const JsonListNames names = JsonNamesOf(c.category);
    if (!summary.contains(names.countName) || !summary[names.countName].is_number_unsigned()) {
      return fail(std::string("no count \"") + names.countName + "\" in \"summary\"");
    }
    if (!doc.contains(names.listName) || !doc[names.listName].is_array()) {
      return fail(std::string("no \"") + names.listName + "\" list");
    }
    const auto& items = doc[names.listName];
    for (const auto& item : items) {
      if (!item.is_string()) return fail(std::string("a \"") + names.listName + "\" item that is not a string");
    }
    const std::uint64_t count = summary[names.countName].get<std::uint64_t>();
    total += count;
    // An empty list holds its one "none detected" item, which is no line.
    if (count == 0 ? items.size() > 1 : items.size() != count) {
      return fail(std::string("\"") + names.listName + "\" holds " + std::to_string(items.size()) +
                  " items, its count in \"summary\" is " + std::to_string(count));
    }
    if (count == 0) continue;
    auto& lines = result.lists[static_cast<std::size_t>(c.category)];
    for (const auto& item : items) lines.push_back(item.get<std::string>());
  }
  if (summary.contains("total_items") &&
      (!summary["total_items"].is_number_unsigned() || summary["total_items"].get<std::uint64_t>() != total)) {
    return fail("\"total_items\" in \"summary\" is not the sum of the lists' counts");
  }
  // Optional facts: a report lacking them still stands for its scan.
  const auto text = [&doc](const char* object, const char* key) {
    if (!doc.contains(object) || !doc[object].contains(key)) return std::string();
    return doc[object][key].get<std::string>();
  };
  result.computer = text("sys_info", "computer");
  result.generatedUtc = text("report", "generated_utc");
  result.ok = true;
  return result;
}

}  // namespace runvane::reports
