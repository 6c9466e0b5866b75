// What a program needs, as a reference table: the DLL names (or name
// patterns, "*" standing for any text) and side-by-side assemblies that
// belong to a runtime, and how a machine shows it holds that runtime.
// Names are lower case; the table is in needs/needs_table.cpp.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace runvane::needs {

enum class MetBy {
  // A runtime that registers itself: met by a scan line (the --require rule).
  Lines,
  // A runtime that is DLLs in the system folder of the program's architecture.
  SystemFolder,
  // The Universal C runtime: part of Windows 10 and later; before that
  // ucrtbase.dll in the system folder, or the 2015-2022 redistributable.
  UniversalCrt,
};

struct DllRow {
  const char* pattern;  // "msvcr120.dll", "d3dx9_*.dll"
  const char* runtime;  // "Visual C++ 2013"; the architecture is added where `perArchitecture`
  MetBy metBy;
  bool perArchitecture;
};

// The first row whose pattern matches the lower-case DLL name, or null.
const DllRow* FindDllRow(std::string_view dll);

// "d3dx9_*.dll" against "d3dx9_43.dll"; both lower case.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// A Visual C++ generation that registers itself, and the scan lines that
// show it installed for one architecture ("{}" stands for "(x64)").
struct VcGeneration {
  const char* runtime;  // "Visual C++ 2015-2022"
  std::initializer_list<const char*> lines;
  // The 2015-2022 runtime is one binary-compatible line: a program linked
  // by toolset 14.N needs a redistributable of at least 14.N.
  bool minimumFromLinker;
};
const VcGeneration* FindVcGeneration(std::string_view runtime);

// The runtime of a side-by-side assembly ("Microsoft.VC90.CRT" ->
// "Visual C++ 2008"), or null.
const char* AssemblyRuntime(std::string_view assemblyName);

// A .NET shared framework of runtimeconfig.json and the scan line name
// that holds it: "Microsoft.NETCore.App" -> ".NET Runtime".
const char* SharedFrameworkLine(std::string_view frameworkName);

// Where the downloads of a runtime family are; empty when none is known.
std::string_view DownloadPage(std::string_view runtime);

}  // namespace runvane::needs
