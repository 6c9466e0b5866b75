/*
 * Holds the lookup tables behind the needs check and the searches over them: which runtime a DLL
 * name belongs to and how that runtime is met, the installed-entry lines of each Visual C++
 * generation, assembly name prefixes, .NET shared frameworks, and a download page per runtime.
 * Each search walks its table in order and returns the first match, or null or an empty view when
 * none matches, so the order of the rows is part of what they mean. DLL names are matched against
 * patterns with at most one star.
 */
#include "needs/needs_table.h"

#include "common/text.h"

namespace runvane::needs {
namespace {

// Short names for two MetBy values, so each row below fits on one line.
constexpr MetBy kLines = MetBy::Lines;
constexpr MetBy kSystem = MetBy::SystemFolder;

// In match order: the first row that matches a name decides.
const DllRow kDllRows[] = {
    // Visual C++ 2005-2013: per generation, installed by its redistributable.
    {"msvcr80.dll", "Visual C++ 2005", kLines, true},
    {"msvcp80.dll", "Visual C++ 2005", kLines, true},
    {"mfc80*.dll", "Visual C++ 2005", kLines, true},
    {"mfcm80*.dll", "Visual C++ 2005", kLines, true},
    {"atl80.dll", "Visual C++ 2005", kLines, true},
    {"vcomp.dll", "Visual C++ 2005", kLines, true},
    {"msvcr90.dll", "Visual C++ 2008", kLines, true},
    {"msvcp90.dll", "Visual C++ 2008", kLines, true},
    {"mfc90*.dll", "Visual C++ 2008", kLines, true},
    {"mfcm90*.dll", "Visual C++ 2008", kLines, true},
    {"atl90.dll", "Visual C++ 2008", kLines, true},
    {"vcomp90.dll", "Visual C++ 2008", kLines, true},
    {"msvcr100.dll", "Visual C++ 2010", kLines, true},
    {"msvcp100.dll", "Visual C++ 2010", kLines, true},
    {"mfc100*.dll", "Visual C++ 2010", kLines, true},
    {"mfcm100*.dll", "Visual C++ 2010", kLines, true},
    {"atl100.dll", "Visual C++ 2010", kLines, true},
    {"vcomp100.dll", "Visual C++ 2010", kLines, true},
    {"msvcr110.dll", "Visual C++ 2012", kLines, true},
    {"msvcp110.dll", "Visual C++ 2012", kLines, true},
    {"mfc110*.dll", "Visual C++ 2012", kLines, true},
    {"mfcm110*.dll", "Visual C++ 2012", kLines, true},
    {"vccorlib110.dll", "Visual C++ 2012", kLines, true},
    {"vcomp110.dll", "Visual C++ 2012", kLines, true},
    {"msvcr120.dll", "Visual C++ 2013", kLines, true},
    {"msvcp120.dll", "Visual C++ 2013", kLines, true},
    {"mfc120*.dll", "Visual C++ 2013", kLines, true},
    {"mfcm120*.dll", "Visual C++ 2013", kLines, true},
    {"vccorlib120.dll", "Visual C++ 2013", kLines, true},
    {"vcomp120.dll", "Visual C++ 2013", kLines, true},
    // Visual C++ 2015-2022: one runtime, its minimum set by the linker.
    {"vcruntime140*.dll", "Visual C++ 2015-2022", kLines, true},
    {"msvcp140*.dll", "Visual C++ 2015-2022", kLines, true},
    {"concrt140.dll", "Visual C++ 2015-2022", kLines, true},
    {"mfc140*.dll", "Visual C++ 2015-2022", kLines, true},
    {"mfcm140*.dll", "Visual C++ 2015-2022", kLines, true},
    {"vccorlib140.dll", "Visual C++ 2015-2022", kLines, true},
    {"vcamp140.dll", "Visual C++ 2015-2022", kLines, true},
    {"vcomp140.dll", "Visual C++ 2015-2022", kLines, true},
    // The Universal C runtime behind 2015-2022.
    {"api-ms-win-crt-*.dll", "Universal C Runtime", MetBy::UniversalCrt, false},
    {"ucrtbase.dll", "Universal C Runtime", MetBy::UniversalCrt, false},
    // C runtimes before 2005: DLLs copied into the system folder.
    {"msvcr70.dll", "Visual C++ 2002 runtime", kSystem, false},
    {"msvcp70.dll", "Visual C++ 2002 runtime", kSystem, false},
    {"mfc70*.dll", "Visual C++ 2002 runtime", kSystem, false},
    {"msvcr71.dll", "Visual C++ 2003 runtime", kSystem, false},
    {"msvcp71.dll", "Visual C++ 2003 runtime", kSystem, false},
    {"mfc71*.dll", "Visual C++ 2003 runtime", kSystem, false},
    {"msvcp50.dll", "Visual C++ 5.0 runtime", kSystem, false},
    {"msvcrt40.dll", "Visual C++ 4.x runtime", kSystem, false},
    {"msvcrt20.dll", "Visual C++ 2.0 runtime", kSystem, false},
    // The DirectX end-user runtime: its last release (June 2010) holds every one.
    {"d3dx9_*.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"d3dx10*.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"d3dx11_*.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"d3dcsx_*.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xinput1_1.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xinput1_2.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xinput1_3.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xaudio2_0.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xaudio2_1.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xaudio2_2.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xaudio2_3.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xaudio2_4.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xaudio2_5.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xaudio2_6.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xaudio2_7.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"x3daudio1_*.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xapofx1_*.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"xactengine*.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"d3dcompiler_3*.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"d3dcompiler_40.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"d3dcompiler_41.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"d3dcompiler_42.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    {"d3dcompiler_43.dll", "DirectX End-User Runtime (June 2010)", kSystem, false},
    // Their successors, which Windows itself carries.
    {"xinput1_4.dll", "XInput 1.4 (part of Windows 8 and later)", kSystem, false},
    {"xaudio2_8.dll", "XAudio 2.8 (part of Windows 8 and later)", kSystem, false},
    {"xaudio2_9.dll", "XAudio 2.9 (part of Windows 10 and later)", kSystem, false},
    {"d3dcompiler_47.dll", "D3DCompiler 47 (part of Windows 8.1 and later)", kSystem, false},
    // Visual Basic runtimes.
    {"msvbvm60.dll", "Visual Basic 6.0 runtime", kSystem, false},
    {"msvbvm50.dll", "Visual Basic 5.0 runtime", kSystem, false},
    {"vb40032.dll", "Visual Basic 4.0 runtime", kSystem, false},
    // Sound and physics.
    {"openal32.dll", "OpenAL", kSystem, false},
    {"wrap_oal.dll", "OpenAL", kSystem, false},
    {"physxloader.dll", "PhysX System Software (legacy)", kSystem, false},
};

// {} stands for the architecture mark; RuntimeVerdict fills it in for the row it looks up and
// tries the lines in the order given, with the first met line deciding.
const VcGeneration kVcGenerations[] = {
    {"Visual C++ 2005", {"Visual C++ 2005 {}"}, false},
    {"Visual C++ 2008", {"Visual C++ 2008 {}"}, false},
    {"Visual C++ 2010", {"Visual C++ 2010 {}"}, false},
    {"Visual C++ 2012", {"Visual C++ 2012 {}", "Visual C++ 2012 {} Minimum"}, false},
    {"Visual C++ 2013", {"Visual C++ 2013 {}", "Visual C++ 2013 {} Minimum"}, false},
    {"Visual C++ 2015-2022",
     {"Visual C++ 2015-2022 {}", "Visual C++ 2015-2019 {}", "Visual C++ 2017 {}", "Visual C++ 2022 {} Minimum"},
     true},
};

// Maps an assembly name prefix to the name of a runtime.
struct AssemblyRow {
  const char* prefix;  // lower case: "microsoft.vc90." covers CRT, MFC, ATL and OpenMP
  const char* runtime;
};
// The trailing dot limits a prefix to one whole part of the name, so "microsoft.vc80." does not
// match a name that begins "microsoft.vc800".
const AssemblyRow kAssemblyRows[] = {
    {"microsoft.vc80.", "Visual C++ 2005"},
    {"microsoft.vc90.", "Visual C++ 2008"},
};

struct SharedFramework {
  const char* name;
  const char* line;
};
// Each shared framework name, compared without regard to case, against the name of the
// installed-entry line that carries it.
const SharedFramework kSharedFrameworks[] = {
    {"Microsoft.NETCore.App", ".NET Runtime"},
    {"Microsoft.WindowsDesktop.App", "Windows Desktop Runtime"},
    {"Microsoft.AspNetCore.App", "ASP.NET Core Runtime"},
};

struct DownloadRow {
  const char* runtimePrefix;
  const char* page;
};
// Tried by prefix in this order: "Visual C++ 20" covers every runtime name that begins that way,
// including "Visual C++ 2002 runtime", but not "Visual C++ 5.0 runtime", which gets no page.
const DownloadRow kDownloads[] = {
    {"Visual C++ 20", "https://learn.microsoft.com/cpp/windows/latest-supported-vc-redist"},
    {"Universal C Runtime", "https://learn.microsoft.com/cpp/windows/latest-supported-vc-redist"},
    {"DirectX End-User Runtime", "https://www.microsoft.com/download/details.aspx?id=8109"},
    {".NET Framework", "https://dotnet.microsoft.com/download/dotnet-framework"},
    {".NET Runtime", "https://dotnet.microsoft.com/download/dotnet"},
    {"Windows Desktop Runtime", "https://dotnet.microsoft.com/download/dotnet"},
    {"ASP.NET Core Runtime", "https://dotnet.microsoft.com/download/dotnet"},
    {"Microsoft XNA Framework", "https://www.microsoft.com/download/details.aspx?id=20914"},
    {"OpenAL", "https://www.openal.org/downloads/"},
};

}  // namespace

// Without a star the names must be equal; with one, the name must begin with the part before it
// and end with the part after it, and the star stands for any run of characters, an empty one
// included.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == name;
  const std::string_view head = pattern.substr(0, star);
  const std::string_view tail = pattern.substr(star + 1);
  // The length test keeps head and tail from overlapping: "d3dx10*.dll" matches "d3dx10.dll" (10
  // characters against 6 + 4) and "d3dx10_43.dll", and a name shorter than both parts together
  // fails before any substring is taken.
  return name.size() >= head.size() + tail.size() && name.substr(0, head.size()) == head &&
         name.substr(name.size() - tail.size()) == tail;
}

// First match in table order; the comparison is case-sensitive against lower-case patterns, so a
// name must arrive in lower case to match. Null when no row matches.
const DllRow* FindDllRow(std::string_view dll) {
  for (const DllRow& row : kDllRows) {
    if (MatchesPattern(row.pattern, dll)) return &row;
  }
  return nullptr;
}

// Exact, case-sensitive match on the runtime name; null for a name with no generation row.
const VcGeneration* FindVcGeneration(std::string_view runtime) {
  for (const VcGeneration& g : kVcGenerations) {
    if (runtime == g.runtime) return &g;
  }
  return nullptr;
}

// Lower-cases the name first, so "Microsoft.VC90.CRT" becomes "microsoft.vc90.crt" and gives the
// runtime of the second row.
const char* AssemblyRuntime(std::string_view assemblyName) {
  const std::string lower = ToLower(assemblyName);
  for (const AssemblyRow& row : kAssemblyRows) {
    if (lower.starts_with(row.prefix)) return row.runtime;
  }
  return nullptr;
}

// Case-insensitive equality, so "microsoft.netcore.app" also gives ".NET Runtime"; null for any
// other framework.
const char* SharedFrameworkLine(std::string_view frameworkName) {
  for (const SharedFramework& f : kSharedFrameworks) {
    if (EqualsNoCase(frameworkName, f.name)) return f.line;
  }
  return nullptr;
}

// First row whose prefix begins the runtime name; an empty view when none does. The view points
// into the table's string literals.
std::string_view DownloadPage(std::string_view runtime) {
  for (const DownloadRow& row : kDownloads) {
    if (runtime.starts_with(row.runtimePrefix)) return row.page;
  }
  return {};
}

}  // namespace runvane::needs
