// What the detectors share: the uninstall-entry paths, the walk over their
// display names, and the per-pass set of lines already added.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "common/text.h"
#include "detect/evidence.h"
#include "platform/machine.h"

namespace runvane::detect {

inline constexpr std::string_view kUninstallRoot = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr std::string_view kUninstallRoot32 =
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Lines added by one uninstall pass, compared case-insensitively. A new set
// per pass: lines repeated across passes are left to the scan run.
class SeenSet {
 public:
  // True when the line was not there yet.
  bool Insert(std::string_view line) { return lines_.insert(std::string(line)).second; }

 private:
  std::set<std::string, NoCaseLess> lines_;
};

// An uninstall entry's line comes from its "DisplayName".
inline Evidence DisplayNameEvidence(platform::RegRoot root, std::string_view entryPath) {
  return Evidence::Value(root, entryPath, "DisplayName");
}

// Calls visit(subkeyPath, displayName) for each subkey of an uninstall path,
// with "DisplayName" read as REG_SZ (empty when missing).
void ForEachUninstallEntry(const platform::Machine& m, platform::RegRoot root, std::string_view uninstallPath,
                           const std::function<void(const std::string& entryPath, const std::string& name)>& visit);

}  // namespace runvane::detect
