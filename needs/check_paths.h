// The runtime check of the paths a user names (on the command line, in the
// open dialog, dropped onto the window): every program there read and
// judged, and what could not be read said in one line each.
#pragma once

#include <string>
#include <vector>

#include "needs/judge.h"
#include "needs/program_reader.h"

namespace runvane::needs {

struct PathsChecked {
  std::vector<ProgramVerdict> verdicts;  // in the order of the paths, a folder's programs in name order
  std::vector<std::string> unreadable;   // "Tool.exe: not a Windows program (no MZ header)"
};

PathsChecked CheckPaths(const std::vector<std::string>& paths, ProgramReader& reader, const Judge& judge);

}  // namespace runvane::needs
