// Holds what programs need against one machine: its Windows version and
// architecture, the scan's lines (with the installed entries behind them)
// and the files of its system folders. Apart from the reading: records in,
// verdicts out.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "needs/program_reader.h"
#include "platform/machine.h"
#include "scan/requirements.h"
#include "scan/scan.h"

namespace runvane::needs {

struct NeedVerdict {
  bool isDll = false;                  // a DLL on its own, not a runtime of the table
  std::string name;                    // "Visual C++ 2015-2022 (x86)", or the DLL "bink2w32.dll"
  std::optional<std::string> minimum;  // "14.30"
  std::optional<std::string> below;    // "9"
  bool met = false;
  // What meets it, or the versions there are instead: "14.38.33130", the
  // folder "C:\Windows\SysWOW64", "Windows 10" (that carries it); empty
  // when nothing of it is there, or a line without a version meets it.
  std::optional<std::string> found;
  std::vector<std::string> because;  // a DLL's: the files that import it
  std::string problem;               // a DLL's: "not in the program's folder or the system folder"
};

struct ProgramVerdict {
  std::string path;
  std::string machine;     // "x86", "x64", "arm64", or "0x1c4"
  std::string subsystem;   // "gui", "console", or the number
  std::string minWindows;  // "5.1"
  bool isDll = false;
  bool is64 = false;
  bool runsHere = true;
  std::string whyNot;              // when it does not: "a 64-bit program on 32-bit Windows"
  std::vector<NeedVerdict> needs;  // runtimes in the order met, then DLLs

  bool AllMet() const;
};

// "Windows XP" for 5.1, "Windows 10" for 10.0; "Windows 7.5" for a version no release had.
std::string WindowsName(unsigned major, unsigned minor);

class Judge {
 public:
  // The lists must keep evidence (for the installed versions) and outlive the judge.
  Judge(const platform::Machine& machine, const ScanLists& lists);
  ProgramVerdict Verdict(const ProgramRecord& program) const;

 private:
  NeedVerdict RuntimeVerdict(const Need& need, const std::string& arch, const std::string& systemFolder,
                             const std::string& probeFolder) const;
  bool MeetsLines(const std::vector<Requirement>& lines, NeedVerdict& verdict) const;

  const platform::Machine& machine_;
  const ScanLists& lists_;
  InstalledVersionOf installed_;
  std::optional<platform::OsVersionInfo> os_;
  mutable std::map<std::string, RequirementResult> checked_;  // by name, minimum and bound
};

}  // namespace runvane::needs
