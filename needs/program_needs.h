// From what the reader found in one file to what that file needs: the
// runtimes of the table (needs/needs_table.h), .NET from the CLR header and
// the files beside the program, and the DLLs the table does not know.
// Pure: no machine, no files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "needs/needs_table.h"
#include "pe/app_config.h"
#include "pe/pe_image.h"
#include "scan/requirements.h"

namespace runvane::needs {

struct Need {
  std::string runtime;                 // "Visual C++ 2015-2022 (x86)"
  std::optional<std::string> minimum;  // "14.30"
  std::optional<std::string> below;    // "9": versions from here on do not do
  MetBy metBy = MetBy::Lines;
  // MetBy::Lines: met when one of these is (the --require rule).
  std::vector<Requirement> lines;
  // MetBy::SystemFolder: the DLLs to find there (lower case).
  std::vector<std::string> dlls;
  // What asks for it: DLL names (lower case), assembly names, or the file
  // a requirement came from ("Example.runtimeconfig.json").
  std::vector<std::string> because;
};

// The files beside a program that name its .NET runtime, as read.
struct SideFiles {
  std::string configName;  // "Example.exe.config"
  std::vector<pe::SupportedRuntime> supportedRuntimes;
  std::string runtimeConfigName;  // "Example.runtimeconfig.json"
  std::vector<pe::RuntimeFramework> frameworks;
};

struct FileNeeds {
  std::vector<Need> needs;
  // Imported DLLs that sit in the program's folder, which the loader takes
  // from there whatever the table says (lower case, each once).
  std::vector<std::string> local;
  // Imported DLLs no row of the table names, lower case, each once, in
  // import order (the import table first, then the delay-load one).
  std::vector<std::string> dlls;
  // Imported programs ("node.exe"): a plug-in's host, which the program
  // that loads the plug-in provides.
  std::vector<std::string> hosts;
  // Imported DLLs in the program's folder built for another processor: the
  // loader stops there (0xc000007b), so they are named on their own, and
  // whatever the table says of the name is judged as if they were absent.
  std::vector<std::string> otherMachine;
};

// Where an imported DLL (lower case) is found in the program's folder.
enum class InFolder {
  No,
  Yes,
  OtherMachine,  // there, but for another processor than the program
};

// `fileName` is the file's own name ("Example.exe"), named as the reason
// for its .NET needs; `inProgramFolder` says whether and how a DLL is in
// the program's folder (empty: nothing is).
FileNeeds NeedsOf(const pe::PeImage& image, const std::string& fileName, const SideFiles& side,
                  const std::function<InFolder(const std::string& dll)>& inProgramFolder);

// Adds a need, or folds it into the one for the same runtime: the higher
// minimum, the reasons and DLLs of both.
void MergeNeed(std::vector<Need>& needs, const Need& need);

// "(x86)", "(x64)", "(arm64)"; empty for another machine.
std::string ArchitectureMark(std::uint16_t machine);

}  // namespace runvane::needs
