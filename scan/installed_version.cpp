#include "scan/installed_version.h"

#include "platform/registry.h"

namespace runvane {
namespace {

// "14.38.33130.0" -> itself; "v14.38.33130.00" -> "14.38.33130.00"; other text -> empty.
std::optional<std::string> AsVersion(std::string text) {
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.erase(0, 1);
  const LineVersion split = SplitLineVersion("x " + text);
  if (!split.version || *split.version != text) return std::nullopt;
  return text;
}

// The version a display name ends in: "Microsoft Visual C++ 2019 X86
// Additional Runtime - 14.29.30133" -> "14.29.30133"; empty when none.
std::optional<std::string> DisplayNameVersion(const std::string& name) {
  const auto space = name.rfind(' ');
  return space == std::string::npos ? std::nullopt : AsVersion(name.substr(space + 1));
}

}  // namespace

InstalledVersionOf InstalledVersions(const platform::Machine& machine, const ScanLists& lists) {
  return [&machine, &lists](const std::string& line) -> std::optional<std::string> {
    std::optional<std::string> best;
    for (const CategoryInfo& c : Categories()) {
      for (const detect::Evidence& e : lists[c.category].EvidenceOf(line)) {
        std::optional<std::string> version;
        if (e.kind == detect::Evidence::Kind::RegistryValue && e.valueName == "DisplayName") {
          version = AsVersion(platform::RegReadString(machine, e.root, e.path, "DisplayVersion"));
          // Some entries have no DisplayVersion but name it at the end of their DisplayName.
          if (!version) version = DisplayNameVersion(platform::RegReadString(machine, e.root, e.path, "DisplayName"));
        } else if (e.kind == detect::Evidence::Kind::RegistryKey) {
          version = AsVersion(platform::RegReadString(machine, e.root, e.path, "Version"));
        }
        if (version && (!best || CompareVersions(*version, *best) > 0)) best = version;
      }
    }
    return best;
  };
}

}  // namespace runvane
