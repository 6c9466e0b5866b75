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
#include "needs/windows_parts.h"
#include "platform/machine.h"
#include "scan/requirements.h"
#include "scan/scan.h"

namespace runvane::needs {

enum class NeedKind {
  Runtime,       // a runtime of the table
  Dll,           // a DLL on its own
  Host,          // a program a plug-in imports ("node.exe"), provided by the one that loads it
  OtherMachine,  // a DLL of the program's folder built for another processor
};

// How a need's `found` reads.
enum class FoundKind {
  Version,  // "14.38.33130", or the versions there are instead: "3.5, 4.0"
  Folder,   // "C:\Windows\SysWOW64", which holds its DLLs
  Windows,  // "Windows 10", which carries it
  Runtime,  // "Visual C++ 2015-2022 (x86) 14.44", which brought it
};

struct NeedVerdict {
  NeedKind kind = NeedKind::Runtime;
  std::string name;                    // "Visual C++ 2015-2022 (x86)", or the DLL "bink2w32.dll"
  std::optional<std::string> minimum;  // "14.30"
  std::optional<std::string> below;    // "9"
  bool met = false;
  // What meets it, or what there is instead (`foundKind` says which);
  // empty when nothing of it is there, or a line without a version meets it.
  std::optional<std::string> found;
  FoundKind foundKind = FoundKind::Version;
  std::vector<std::string> because;  // a DLL's: the files that import it
  std::string problem;               // a DLL's: "not in the program's folder or the system folder"
  std::string otherMachine;          // OtherMachine: the DLL's processor, "x64"
};

struct ProgramVerdict {
  std::string path;
  std::string machine;     // "x86", "x64", "arm64", or "0x1c4"
  std::string subsystem;   // "gui", "console", or the number
  std::string minWindows;  // "5.1"; "10.0" for ARM64, whatever the header says
  bool isDll = false;
  bool is64 = false;
  bool runsHere = true;
  std::string whyNot;              // when it does not: "a 64-bit program on 32-bit Windows"
  std::vector<NeedVerdict> needs;  // runtimes in the order met, then DLLs

  bool AllMet() const;
};

// "Windows XP" for 5.1, "Windows 10" for 10.0; "Windows 7.5" for a version no release had.
std::string WindowsName(unsigned major, unsigned minor);

// Where Windows' own DLLs are looked for.
enum class WindowsParts {
  // In the system folder: a live machine, an offline disk.
  InSystemFolder,
  // A described machine lists only some files: a DLL the table of Windows'
  // parts (needs/windows_parts.h) gives to its Windows version is there too.
  ByVersion,
};

class Judge {
 public:
  // The lists must keep evidence (for the installed versions) and outlive the judge.
  Judge(const platform::Machine& machine, const ScanLists& lists,
        WindowsParts windowsParts = WindowsParts::InSystemFolder);
  ProgramVerdict Verdict(const ProgramRecord& program) const;

 private:
  NeedVerdict RuntimeVerdict(const Need& need, const std::string& arch, const std::string& systemFolder,
                             const std::string& probeFolder) const;
  bool MeetsLines(const std::vector<Requirement>& lines, NeedVerdict& verdict) const;
  NeedVerdict DllVerdict(const ProgramRecord::Dll& dll, const std::string& probeFolder) const;
  bool InSystemFolder(const std::string& dll, const std::string& probeFolder) const;
  // "part of Windows: needs Windows Vista or newer, this is Windows XP"
  std::string TooOld(const std::string& what, const WindowsVersion& since) const;

  const platform::Machine& machine_;
  const ScanLists& lists_;
  InstalledVersionOf installed_;
  WindowsParts windowsParts_;
  std::optional<platform::OsVersionInfo> os_;
  mutable std::map<std::string, RequirementResult> checked_;  // by name, minimum and bound
};

}  // namespace runvane::needs
