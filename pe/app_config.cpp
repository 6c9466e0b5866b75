/*
 * Reads the runtime requests beside a .NET program. SupportedRuntimes walks the XML tags of an
 * .exe.config and collects supportedRuntime elements found inside an open startup element.
 * ParseRuntimeConfig reads a runtimeconfig.json and gives every framework a roll-forward policy,
 * inherited from runtimeOptions when the framework names none.
 */
#include "pe/app_config.h"

#include <nlohmann/json.hpp>

#include "pe/xml_tags.h"

namespace runvane::pe {

std::vector<SupportedRuntime> SupportedRuntimes(std::string_view configXml) {
  std::vector<SupportedRuntime> found;
  bool inStartup = false;
  ForEachXmlTag(XmlAsUtf8(configXml), [&](const XmlTag& tag) {
    if (tag.name == "startup") {
      // A self-closing <startup/> holds nothing, so it leaves inStartup false.
      inStartup = !tag.closing && !tag.selfClosing;
      return;
    }
    if (!inStartup || tag.closing || tag.name != "supportedRuntime") return;
    const auto version = tag.attributes.find("version");
    // An element without version is skipped; a missing sku gives "".
    if (version == tag.attributes.end()) return;
    const auto sku = tag.attributes.find("sku");
    found.push_back({version->second, sku == tag.attributes.end() ? std::string() : sku->second});
  });
  return found;
}

namespace {

// The older spelling before "rollForward": 0 Disable, 1 Minor, 2 Major.
std::string RollForwardOf(const nlohmann::json& object, const std::string& inherited) {
  // A string "rollForward" wins over the older integer key.
  if (const auto it = object.find("rollForward"); it != object.end() && it->is_string()) return *it;
  if (const auto it = object.find("rollForwardOnNoCandidateFx"); it != object.end() && it->is_number_integer()) {
    const int value = *it;
    // Any integer other than 0 or 2 (for example 1 or 7) gives "Minor".
    return value == 0 ? "Disable" : value == 2 ? "Major" : "Minor";
  }
  return inherited;
}

}  // namespace

RuntimeConfig ParseRuntimeConfig(std::string_view json) {
  // With exceptions off, bad input gives a discarded value instead of throwing; comments in the
  // file are allowed.
  const auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded()) return {std::nullopt, "not valid JSON"};
  const auto options = doc.is_object() ? doc.find("runtimeOptions") : doc.end();
  if (!doc.is_object() || options == doc.end() || !options->is_object()) return {std::nullopt, "no runtimeOptions"};
  // "Minor" applies when runtimeOptions itself names no policy.
  const std::string rollForward = RollForwardOf(*options, "Minor");
  std::vector<RuntimeFramework> frameworks;
  const auto take = [&](const nlohmann::json& f) {
    if (!f.is_object()) return false;
    const auto name = f.find("name");
    const auto version = f.find("version");
    if (name == f.end() || !name->is_string() || version == f.end() || !version->is_string()) return false;
    frameworks.push_back({*name, *version, RollForwardOf(f, rollForward)});
    return true;
  };
  // "framework" and "frameworks" may both appear; the single one comes first in the result. A
  // non-object "framework" fails as well.
  if (const auto one = options->find("framework"); one != options->end() && !take(*one)) {
    return {std::nullopt, "a framework without name or version"};
  }
  if (const auto list = options->find("frameworks"); list != options->end()) {
    if (!list->is_array()) return {std::nullopt, "frameworks is not a list"};
    for (const auto& f : *list) {
      if (!take(f)) return {std::nullopt, "a framework without name or version"};
    }
  }
  // With neither key present, the result is an empty list, not an error.
  return {std::move(frameworks), {}};
}

}  // namespace runvane::pe
