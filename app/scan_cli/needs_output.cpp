/*
 * Turns the --needs verdicts into one JSON object: each program gets its own fields and a needs
 * array, and each need's keys depend on its kind. ordered_json keeps keys in the order they are
 * assigned. The top-level met is true only when every program's AllMet holds, and also for an
 * empty list.
 */
#include "app/scan_cli/needs_output.h"

#include <nlohmann/json.hpp>

#include "needs/needs_table.h"

namespace runvane::scan_cli {
namespace {

using Json = nlohmann::ordered_json;

// An absent value becomes null rather than a missing key, so every runtime need carries
// min_version and found.
Json OrNull(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

Json NeedJson(const needs::NeedVerdict& n) {
  Json j;
  switch (n.kind) {
    case needs::NeedKind::Host:
      j["host"] = n.name;
      j["imported_by"] = n.because;
      return j;
    case needs::NeedKind::OtherMachine:
      j["dll"] = n.name;
      j["met"] = false;
      j["wrong_machine"] = n.otherMachine;
      j["imported_by"] = n.because;
      return j;
    case needs::NeedKind::Dll:
      j["dll"] = n.name;
      j["met"] = n.met;
      j["imported_by"] = n.because;
      j["problem"] = n.problem;
      return j;
    case needs::NeedKind::Runtime:
      // Runtime leaves the switch for the shared code below; every other kind returns inside it.
      break;
  }
  j["runtime"] = n.name;
  j["min_version"] = OrNull(n.minimum);
  if (n.below) j["below"] = *n.below;
  j["met"] = n.met;
  j["found"] = OrNull(n.found);
  j["because"] = n.because;
  // download appears only for an unmet runtime whose name has a known page.
  if (!n.met && !needs::DownloadPage(n.name).empty()) j["download"] = std::string(needs::DownloadPage(n.name));
  return j;
}

}  // namespace

std::string FormatNeedsJson(const std::vector<needs::ProgramVerdict>& programs) {
  Json list = Json::array();
  bool met = true;
  for (const auto& p : programs) {
    Json j;
    j["path"] = p.path;
    j["machine"] = p.machine;
    j["subsystem"] = p.subsystem;
    j["min_windows"] = p.minWindows;
    j["runs_here"] = p.runsHere;
    if (!p.runsHere) j["why_not"] = p.whyNot;
    Json needList = Json::array();
    for (const auto& n : p.needs) needList.push_back(NeedJson(n));
    j["needs"] = std::move(needList);
    list.push_back(std::move(j));
    met = met && p.AllMet();
  }
  Json root;
  root["met"] = met;
  root["programs"] = std::move(list);
  // Names from a damaged file may not be UTF-8: those bytes become U+FFFD.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace runvane::scan_cli
