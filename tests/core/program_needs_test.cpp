// What a program needs, from the records the PE reader makes: the runtime
// table row by row, the minimum the linker sets, .NET from the metadata and
// the files beside the program, and the DLLs left to the system folder.
#include "needs/program_needs.h"

#include <gtest/gtest.h>

namespace runvane::needs {
namespace {

// Builds a minimal image with only machine, imports and linker version set. The linker version is
// 2.40, so the cases below show the 2015-2022 row falling back to ">= 14.0". Tests that want a
// toolset minimum overwrite linkerMajor and linkerMinor.
pe::PeImage Image(std::vector<std::string> imports, std::uint16_t machine = pe::kMachineX86) {
  pe::PeImage image;
  image.machine = machine;
  image.imports = std::move(imports);
  image.linkerMajor = 2;  // GNU ld
  image.linkerMinor = 40;
  return image;
}

// "Visual C++ 2015-2022 (x86) >= 14.38 [vcruntime140.dll, msvcp140.dll]"
std::string Describe(const Need& n) {
  // Renders a Need as one comparable string: the runtime, then " >= minimum" and " < below" only
  // when those optionals hold a value, then the reasons in brackets.
  std::string text = n.runtime;
  if (n.minimum) text += " >= " + *n.minimum;
  if (n.below) text += " < " + *n.below;
  text += " [";
  // The ", " goes before every reason except the first, so a single reason has no separator and an
  // empty list gives "[]".
  for (std::size_t i = 0; i < n.because.size(); ++i) text += (i ? ", " : "") + n.because[i];
  return text + "]";
}

// Flattens FileNeeds into prefixed lines in a fixed group order: needs, dlls, local, hosts, then
// otherMachine. Because of this, a case's expected vector checks both which group each DLL lands
// in and the order inside each group.
std::vector<std::string> Describe(const FileNeeds& needs) {
  std::vector<std::string> out;
  for (const auto& n : needs.needs) out.push_back(Describe(n));
  for (const auto& dll : needs.dlls) out.push_back("dll " + dll);
  for (const auto& dll : needs.local) out.push_back("local " + dll);
  for (const auto& dll : needs.hosts) out.push_back("host " + dll);
  for (const auto& dll : needs.otherMachine) out.push_back("other machine " + dll);
  return out;
}

// Every case runs NeedsOf with no side files and no folder lookup. The expected lines show that
// names come out lowercased, that imports matching one runtime merge into a single need with the
// reasons in import order, and that unmatched DLLs are listed once each.
TEST(ProgramNeeds, TableRowsFromImports) {
  struct Case {
    const char* name;
    pe::PeImage image;
    std::vector<std::string> want;
  };
  // Linker 14.38 on this image raises the 2015-2022 row's minimum to 14.38. The api-ms-win-crt
  // import goes to the Universal C Runtime row, and KERNEL32.dll, having no row, stays a plain
  // dll.
  pe::PeImage vs2022 = Image({"VCRUNTIME140.dll", "MSVCP140.dll", "api-ms-win-crt-runtime-l1-1-0.dll", "KERNEL32.dll"});
  vs2022.linkerMajor = 14;
  vs2022.linkerMinor = 38;
  // Delay-loaded imports are judged by the same table as ordinary imports, so both DirectX DLLs
  // join the one need listed after them.
  pe::PeImage delayed = Image({"kernel32.dll"});
  delayed.delayImports = {"XINPUT1_3.dll", "d3dx9_43.dll"};
  const Case cases[] = {
      {"toolset 14.38 sets the minimum",
       vs2022,
       {"Visual C++ 2015-2022 (x86) >= 14.38 [vcruntime140.dll, msvcp140.dll]",
        "Universal C Runtime [api-ms-win-crt-runtime-l1-1-0.dll]", "dll kernel32.dll"}},
      {"another linker: any 2015-2022 runtime",
       Image({"vcruntime140_1.dll", "concrt140.dll", "mfc140u.dll"}, pe::kMachineX64),
       {"Visual C++ 2015-2022 (x64) >= 14.0 [vcruntime140_1.dll, concrt140.dll, mfc140u.dll]"}},
      {"one need per generation",
       Image({"msvcr80.dll", "MFC90U.DLL", "msvcp100.dll", "vcomp110.dll", "msvcr120.dll"}),
       {"Visual C++ 2005 (x86) [msvcr80.dll]", "Visual C++ 2008 (x86) [mfc90u.dll]",
        "Visual C++ 2010 (x86) [msvcp100.dll]", "Visual C++ 2012 (x86) [vcomp110.dll]",
        "Visual C++ 2013 (x86) [msvcr120.dll]"}},
      {"the DirectX end-user DLLs, delay-loaded too, are one runtime",
       delayed,
       {"DirectX End-User Runtime (June 2010) [xinput1_3.dll, d3dx9_43.dll]", "dll kernel32.dll"}},
      {"what Windows carries has rows of its own",
       Image({"xinput1_4.dll", "XAUDIO2_9.dll", "d3dcompiler_47.dll", "d3dcompiler_43.dll"}),
       {"XInput 1.4 (part of Windows 8 and later) [xinput1_4.dll]",
        "XAudio 2.9 (part of Windows 10 and later) [xaudio2_9.dll]",
        "D3DCompiler 47 (part of Windows 8.1 and later) [d3dcompiler_47.dll]",
        "DirectX End-User Runtime (June 2010) [d3dcompiler_43.dll]"}},
      {"older runtimes, sound and physics",
       Image({"MSVBVM60.DLL", "msvcr71.dll", "OpenAL32.dll", "PhysXLoader.dll", "ucrtbase.dll"}),
       {"Visual Basic 6.0 runtime [msvbvm60.dll]", "Visual C++ 2003 runtime [msvcr71.dll]", "OpenAL [openal32.dll]",
        "PhysX System Software (legacy) [physxloader.dll]", "Universal C Runtime [ucrtbase.dll]"}},
      {"DLLs the table does not know, each once",
       Image({"user32.dll", "bink2w32.dll", "USER32.dll"}),
       {"dll user32.dll", "dll bink2w32.dll"}},
  };
  // The case name goes into the failure message, so a mismatch says which case broke.
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(NeedsOf(c.image, "Example.exe", {}, {})), c.want) << c.name;
  }
}

// For each DLL name, the folder lambda answers whether the program's folder holds it, holds it
// built for another machine, or lacks it. Any name not listed gets No.
TEST(ProgramNeeds, TheProgramFolderHostsAndOtherProcessors) {
  // The program's folder: these DLLs are there, two of them built for another processor.
  const auto folder = [](const std::string& dll) {
    // Names are compared exactly in lowercase, which is the spelling the imports of these cases
    // use.
    if (dll == "engine.dll" || dll == "zlib1.dll") return InFolder::Yes;
    if (dll == "libvips-42.dll" || dll == "vcruntime140_1.dll") return InFolder::OtherMachine;
    return InFolder::No;
  };
  // This is an x64 DLL whose delay import is an .exe. The expected "host node.exe" shows that such
  // an import goes to hosts, not to dlls or local.
  pe::PeImage addon = Image({"KERNEL32.dll"}, pe::kMachineX64);
  addon.isDll = true;
  addon.delayImports = {"node.exe"};
  // mscoree.dll together with CLR metadata yields only the .NET Framework need. Its minimum, 4.8,
  // comes from the target framework string, and mscoree.dll itself is not listed as a dll.
  pe::PeImage dotnet = Image({"mscoree.dll"});
  dotnet.clr = pe::ClrInfo{"v4.0.30319", {}, ".NETFramework,Version=v4.8"};
  struct Case {
    const char* name;
    pe::PeImage image;
    std::vector<std::string> want;
  };
  // In the other-machine case, vcruntime140_1.dll still gets its table row, judged as though it
  // were absent, and it is also listed under other machine. libvips-42.dll has no row, so it
  // appears only there. zlib1.dll is local.
  const Case cases[] = {
      {"DLLs of the folder are local whatever the table says",
       Image({"engine.dll", "msvcrt.dll", "zlib1.dll"}),
       {"dll msvcrt.dll", "local engine.dll", "local zlib1.dll"}},
      {"a plug-in's host, delay-loaded, is neither local nor a DLL to find",
       addon,
       {"dll kernel32.dll", "host node.exe"}},
      {"a DLL of another processor is named, its table row judged as if it were absent",
       Image({"vcruntime140_1.dll", "libvips-42.dll", "zlib1.dll"}),
       {"Visual C++ 2015-2022 (x86) >= 14.0 [vcruntime140_1.dll]", "local zlib1.dll",
        "other machine vcruntime140_1.dll", "other machine libvips-42.dll"}},
      {"a .NET assembly's mscoree.dll comes with its runtime", dotnet, {".NET Framework 4.x >= 4.8 [Example.exe]"}},
  };
  // Unlike the first test, these cases pass the folder lookup, still with empty side files.
  for (const auto& c : cases) EXPECT_EQ(Describe(NeedsOf(c.image, "Example.exe", {}, folder)), c.want) << c.name;
}

// Each manifest dependent assembly maps to a table row by its name, and the assembly name becomes
// the reason. The Common-Controls assembly matches no row and produces no line at all.
TEST(ProgramNeeds, SideBySideAssembliesOfTheManifest) {
  pe::PeImage image = Image({"kernel32.dll"});
  image.dependentAssemblies = {{"Microsoft.VC80.CRT", "8.0.50727.762", "x86", "1fc8b3b9a1e18e3b"},
                               {"Microsoft.VC90.MFC", "9.0.21022.8", "x86", "1fc8b3b9a1e18e3b"},
                               {"Microsoft.Windows.Common-Controls", "6.0.0.0", "*", "6595b64144ccf1df"}};
  EXPECT_EQ(Describe(NeedsOf(image, "Example.exe", {}, {})),
            (std::vector<std::string>{"Visual C++ 2005 (x86) [Microsoft.VC80.CRT]",
                                      "Visual C++ 2008 (x86) [Microsoft.VC90.MFC]", "dll kernel32.dll"}));
}

// The clr helper builds a managed image with no imports, so every expected line comes only from
// CLR metadata or side files.
TEST(ProgramNeeds, DotNetFromMetadataAndTheFilesBeside) {
  const auto clr = [](std::string version, std::vector<pe::AssemblyRef> refs, std::string target, bool dll = false) {
    pe::PeImage image;
    image.machine = pe::kMachineX86;
    image.isDll = dll;
    image.clr = pe::ClrInfo{std::move(version), std::move(refs), std::move(target)};
    return image;
  };
  // The config lists supportedRuntime entries in order. The expected line shows that the first
  // entry, v4.0 with 4.7.2 as its framework string, decides over the image's own v2.0. The reason
  // becomes the config file's name instead of the program's.
  SideFiles config;
  config.configName = "Example.exe.config";
  config.supportedRuntimes = {{"v4.0", ".NETFramework,Version=v4.7.2"}, {"v2.0.50727", ""}};
  SideFiles json;
  json.runtimeConfigName = "Example.runtimeconfig.json";
  // The third field is the roll-forward rule, traced in the expected lines. LatestPatch bounds
  // below the next minor (8.0.1 gives "< 8.1"). Minor bounds below the next major (8.0.0 gives "<
  // 9"). Major leaves no upper bound.
  json.frameworks = {{"Microsoft.NETCore.App", "8.0.1", "LatestPatch"},
                     {"Microsoft.WindowsDesktop.App", "8.0.0", "Minor"},
                     {"Microsoft.AspNetCore.App", "8.0.0", "Major"}};
  struct Case {
    const char* name;
    pe::PeImage image;
    SideFiles side;
    std::vector<std::string> want;
  };
  // Managed cases: 2.0 referencing a 3.5 assembly lifts the minimum to 3.5, below 4. Without a
  // runtimeconfig, a .NETCoreApp target gives 8.0 below 9. A DLL targeting .NETStandard adds no
  // need. An XNA reference adds its own row, with the assembly name as the reason.
  const Case cases[] = {
      {"4.x with its target framework",
       clr("v4.0.30319", {}, ".NETFramework,Version=v4.7.2"),
       {},
       {".NET Framework 4.x >= 4.7.2 [Example.exe]"}},
      {"4.x without one", clr("v4.0.30319", {}, ""), {}, {".NET Framework 4.x >= 4.0 [Example.exe]"}},
      {"2.0 referencing 3.5 assemblies",
       clr("v2.0.50727", {{"System.Core", "3.5.0.0"}, {"mscorlib", "2.0.0.0"}}, ""),
       {},
       {".NET Framework 2.0-3.5 >= 3.5 < 4 [Example.exe]"}},
      {"1.1", clr("v1.1.4322", {}, ""), {}, {".NET Framework 1.x >= 1.1 < 2.0 [Example.exe]"}},
      {"the .exe.config decides, in its order",
       clr("v2.0.50727", {}, ""),
       config,
       {".NET Framework 4.x >= 4.7.2 [Example.exe.config]"}},
      {"runtimeconfig.json: each framework by its roll-forward rule",
       Image({}),
       json,
       {".NET Runtime >= 8.0.1 < 8.1 [Example.runtimeconfig.json]",
        "Windows Desktop Runtime >= 8.0.0 < 9 [Example.runtimeconfig.json]",
        "ASP.NET Core Runtime >= 8.0.0 [Example.runtimeconfig.json]"}},
      {".NET 8 program without its runtimeconfig.json",
       clr("v4.0.30319", {}, ".NETCoreApp,Version=v8.0"),
       {},
       {".NET Runtime >= 8.0 < 9 [Example.exe]"}},
      {"a .NET Standard library runs on its host's runtime",
       clr("v4.0.30319", {}, ".NETStandard,Version=v2.0", true),
       {},
       {}},
      {"XNA by the version referenced",
       clr("v4.0.30319", {{"Microsoft.Xna.Framework.Game", "4.0.0.0"}}, ".NETFramework,Version=v4.0,Profile=Client"),
       {},
       {".NET Framework 4.x >= 4.0 [Example.exe]", "Microsoft XNA Framework v4.0 [Microsoft.Xna.Framework.Game]"}},
  };
  // Each case passes its own side files. The folder lookup stays empty.
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(NeedsOf(c.image, "Example.exe", c.side, {})), c.want) << c.name;
  }
}

// MergeNeed folds needs from two files into one list. Needs for the same runtime merge, keeping
// the higher minimum (14.29 and 14.36 give 14.36), and the reasons are appended in arrival order.
TEST(ProgramNeeds, MergingKeepsTheHigherMinimumAndBothReasons) {
  std::vector<Need> needs;
  pe::PeImage a = Image({"vcruntime140.dll"});
  a.linkerMajor = 14;
  a.linkerMinor = 29;
  pe::PeImage b = Image({"msvcp140.dll"});
  b.linkerMajor = 14;
  b.linkerMinor = 36;
  for (const auto& n : NeedsOf(a, "a.exe", {}, {}).needs) MergeNeed(needs, n);
  for (const auto& n : NeedsOf(b, "b.dll", {}, {}).needs) MergeNeed(needs, n);
  ASSERT_EQ(needs.size(), 1u);
  EXPECT_EQ(Describe(needs[0]), "Visual C++ 2015-2022 (x86) >= 14.36 [vcruntime140.dll, msvcp140.dll]");
  // Every entry in lines also carries the raised minimum, not just the merged need's own minimum.
  for (const auto& line : needs[0].lines) EXPECT_EQ(line.minimum, "14.36") << line.name;
}

// '*' matches any run of characters, including none, as msvcp140.dll shows. The literal parts must
// still match: d3dx9.dll lacks the "_", and mfc140u.exe lacks ".dll".
TEST(NeedsTable, Patterns) {
  EXPECT_TRUE(MatchesPattern("d3dx9_*.dll", "d3dx9_43.dll"));
  EXPECT_TRUE(MatchesPattern("msvcp140*.dll", "msvcp140.dll"));
  EXPECT_FALSE(MatchesPattern("d3dx9_*.dll", "d3dx9.dll"));
  EXPECT_FALSE(MatchesPattern("mfc140*.dll", "mfc140u.exe"));
  // DLLs that Windows carries have no row, so FindDllRow returns nullptr and NeedsOf lists them as
  // plain dlls (compare msvcrt.dll in the folder test).
  EXPECT_EQ(FindDllRow("mfc42.dll"), nullptr);  // Windows' own
  EXPECT_EQ(FindDllRow("msvcrt.dll"), nullptr);
}

}  // namespace
}  // namespace runvane::needs
