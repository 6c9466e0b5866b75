// File > Check a Program... and files dropped onto the window: the same
// check as runvane-scan --needs, on this machine, with the window's scan.
#include "app/features.h"
#include "common/text.h"
#include "needs/check_paths.h"
#include "needs/verdict_text.h"

namespace runvane::features {
namespace {

constexpr char kCheckTitle[] = "Check a Program";

}  // namespace

void ChooseProgramsToCheck(CommandContext& c) {
  const desktop::OpenFilesSpec dialog{
      kCheckTitle, {{"Programs and DLLs (*.exe, *.dll)", "*.exe;*.dll"}, {"All Files (*.*)", "*.*"}}};
  const std::vector<std::string> paths = c.desktop.ChooseFilesToOpen(dialog);
  if (!paths.empty()) CheckPrograms(c, paths);
}

void CheckPrograms(CommandContext& c, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  // A game's folder may hold thousands of files.
  c.desktop.SetBusyCursor(true);
  const auto files = needs::LocalProgramFiles();
  needs::ProgramReader reader(*files);
  const needs::Judge judge(c.machine, c.lists);
  const needs::PathsChecked checked = needs::CheckPaths(paths, reader, judge);
  c.desktop.SetBusyCursor(false);
  const std::string text = needs::CheckReportText(checked.verdicts, checked.unreadable);
  c.desktop.ShowTextWindow({kCheckTitle, ReplaceAll(text, "\n", "\r\n")});
}

}  // namespace runvane::features
