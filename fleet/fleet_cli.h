// runvane-fleet's command line: the options, the sub-commands, and what
// each prints and exits with.
#pragma once

#include <ostream>

namespace runvane::fleet {

extern const char* const kFleetUsage;

// What main returns: 0; 1 when `missing` finds a machine that misses a
// requirement or `ingest` skipped a report; 2 after a usage, expression or
// database error, named on `err`.
int RunFleet(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace runvane::fleet
