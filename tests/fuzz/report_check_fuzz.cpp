// libFuzzer target: any bytes as a report runvane-fleet ingests
// (scripts/fuzz.sh), checked as fleet/report_check.h checks it. A report the
// check lets through must hold only what it promises the database: names
// and lines of bounded length, without control characters, and a real time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fleet/report_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runvane::fleet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const ReportLimits limits;
  const CheckedReport checked = CheckReport(bytes, {"stem", "2026-12-01T08:00:00Z"}, 1797154215, limits);
  if (!checked.ok) return 0;
  std::time_t taken = 0;
  if (!TextFault(checked.snapshot.machine, limits.maxNameBytes).empty() ||
      !ParseUtcTime(checked.snapshot.taken, taken) || taken > 1797154215 + limits.futureAllowanceSeconds) {
    std::abort();
  }
  for (const auto& list : checked.snapshot.lists) {
    for (const auto& line : list) {
      if (!TextFault(line, limits.maxLineBytes).empty()) std::abort();
    }
  }
  return 0;
}
