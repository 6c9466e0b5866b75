// What the detectors share: the uninstall-entry paths, the walk over their
// display names, and the per-pass set of lines already added.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "common/text.h"
#include "detect/evidence.h"
#include "detect/line_sink.h"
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
  // The spelling that was inserted for a line equal to this one (case ignored).
  const std::string& Inserted(std::string_view line) const { return *lines_.find(line); }

 private:
  std::set<std::string, NoCaseLess> lines_;
};

// An uninstall entry's line comes from its "DisplayName".
inline Evidence DisplayNameEvidence(platform::RegRoot root, std::string_view entryPath) {
  return Evidence::Value(root, entryPath, "DisplayName");
}

// Adds the line unless this pass added it already; a repeat still counts
// as one more source of the line the pass kept.
template <typename MakeEvidence>
void AddOncePerPass(LineSink& list, SeenSet& seen, const std::string& line, MakeEvidence&& makeEvidence) {
  if (seen.Insert(line)) {
    list.Add(line, std::forward<MakeEvidence>(makeEvidence));
  } else {
    list.AddEvidence(seen.Inserted(line), std::forward<MakeEvidence>(makeEvidence));
  }
}

// Calls visit(subkeyPath, displayName) for each subkey of an uninstall path,
// with "DisplayName" read as REG_SZ (empty when missing).
void ForEachUninstallEntry(const platform::Machine& m, platform::RegRoot root, std::string_view uninstallPath,
                           const std::function<void(const std::string& entryPath, const std::string& name)>& visit);

}  // namespace runvane::detect
