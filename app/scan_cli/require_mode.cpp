// --require: each requirement checked against one scan. Met ones are named
// on standard output with the line that meets them; unmet ones on standard
// error with what was found instead. Lines without a version of their own
// (the Visual C++ ones) are held to the version of their installed entry,
// so the scan keeps where each line came from.
#include <cstdio>

#include "app/scan_cli/open_machine.h"
#include "scan/installed_version.h"
#include "scan/requirements.h"

namespace runvane::scan_cli {

int RunRequire(const Options& options, const Host& host) {
  const auto opened = OpenMachine(options, host);
  if (!opened) return 2;
  const ScanLists lists = ScanMachine(*opened->machine, /*keepEvidence=*/true);
  const InstalledVersionOf installed = InstalledVersions(*opened->machine, lists);
  if (const int status = FaultStatus(*opened)) return status;
  bool allMet = true;
  for (const auto& text : options.requirements) {
    const auto requirement = ParseRequirement(text).requirement;  // checked when the options were read
    const RequirementResult result = CheckRequirement(*requirement, lists, installed);
    if (!result.met) {
      std::fprintf(stderr, "runvane-scan: not met: %s (%s)\n", text.c_str(), result.found.c_str());
      allMet = false;
      continue;
    }
    // Flushed at once, so that met and unmet lines keep their order on a terminal.
    if (const int status = Emit("met: " + text + " (" + result.matchedLine + ")\n", {}, host); status != 0) {
      return status;
    }
  }
  return allMet ? 0 : 1;
}

}  // namespace runvane::scan_cli
