// --needs PATH...: which runtimes the programs at the paths need and
// whether the scanned machine holds them. Exit status 0 when everything is
// met, 1 when something is missing or a program cannot run there, 2 when
// a path cannot be read as a program (each named on standard error).
#include "app/scan_cli/needs_output.h"
#include "app/scan_cli/open_machine.h"
#include "needs/check_paths.h"
#include "needs/program_reader.h"
#include "needs/verdict_text.h"

namespace runvane::scan_cli {

int RunNeeds(const Options& options, const Host& host) {
  const auto opened = OpenMachine(options, host);
  if (!opened) return 2;
  const ScanLists lists = ScanMachine(*opened->machine, /*keepEvidence=*/true);
  if (const int status = FaultStatus(*opened)) return status;
  // With --windows-root the paths are that installation's own.
  const auto files = opened->hostPath ? needs::MountedProgramFiles(opened->hostPath) : needs::LocalProgramFiles();
  needs::ProgramReader reader(*files);
  const needs::Judge judge(*opened->machine, lists);
  const needs::PathsChecked checked = needs::CheckPaths(options.needsPaths, reader, judge);
  for (const auto& error : checked.unreadable) Note(error);
  const bool unreadable = !checked.unreadable.empty();
  const auto& verdicts = checked.verdicts;
  const bool json = options.format == reports::ReportFormat::Json;
  if (!verdicts.empty() || json) {
    const std::string out = json ? FormatNeedsJson(verdicts) : needs::VerdictsText(verdicts);
    if (const int status = Emit(out, options.output, host); status != 0) return status;
  }
  if (unreadable) return 2;
  for (const auto& v : verdicts) {
    if (!v.AllMet()) return 1;
  }
  return 0;
}

}  // namespace runvane::scan_cli
