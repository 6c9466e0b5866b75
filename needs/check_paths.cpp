/*
 * Reads every program under each path in turn and judges each readable record; read errors, then
 * any error from listing the path itself, join the unreadable list in that order.
 */
#include "needs/check_paths.h"

namespace runvane::needs {

PathsChecked CheckPaths(const std::vector<std::string>& paths, ProgramReader& reader, const Judge& judge) {
  PathsChecked out;
  for (const auto& path : paths) {
    std::string error;
    for (const auto& program : reader.ProgramsAt(path, error)) {
      const auto read = reader.Read(program);
      if (read.record) {
        out.verdicts.push_back(judge.Verdict(*read.record));
      } else {
        out.unreadable.push_back(read.error);
      }
    }
    if (!error.empty()) out.unreadable.push_back(error);
  }
  return out;
}

}  // namespace runvane::needs
