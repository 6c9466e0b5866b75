// The VC++ detector: the line for an uninstall name (year token, architecture
// mark, runtime part), the passes over both uninstall views and the probes for
// the old C runtime DLLs.
#include "detect/vc_runtimes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "detect_fixture.h"
#include "tests/support/name_case.h"

namespace runvane::detect {
namespace {

using namespace testing;
using runvane::testing::NameCase;

// The last year token in table order wins, so "2015-2022" beats the "2022" inside it. A plain 2022
// counts only when no token matches, and 2015, 2019 and 2017 on their own are no tokens. The
// architecture is "x64" or "X64", "arm64" in any case, and otherwise x86; "AMD64" is not x64.
// Minimum or Additional, checked case-sensitively and Minimum first, is appended. A yearless
// Minimum or Additional package gives no line at all.
TEST(VcUninstallLine, NamesGiveYearArchitectureAndPart) {
  const NameCase cases[] = {
      {"full 2015-2022", "Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.38.33130",
       "Visual C++ 2015-2022 (x64)"},
      {"2022 fallback, X64", "Microsoft Visual C++ 2022 X64 Minimum Runtime - 14.38.33130",
       "Visual C++ 2022 (x64) Minimum"},
      {"2022 fallback, x86 part", "Microsoft Visual C++ 2022 X86 Additional Runtime - 14.38.33130",
       "Visual C++ 2022 (x86) Additional"},
      {"x64 inside the text", "Microsoft Visual C++ 2008 Redistributable - x64 9.0.30729.6161",
       "Visual C++ 2008 (x64)"},
      {"no mark is x86", "Microsoft Visual C++ 2005 Redistributable", "Visual C++ 2005 (x86)"},
      {"2015 is no token", "Microsoft Visual C++ 2015 Redistributable (x86) - 14.0.24215", "Visual C++ (x86)"},
      {"yearless Minimum skipped", "Microsoft Visual C++ 2019 X64 Minimum Runtime - 14.29.30133", ""},
      {"yearless Additional skipped", "Microsoft Visual C++ 2015 x86 Additional Runtime - 14.0.24215", ""},
      {"2015-2022 beats its own 2022", "Microsoft Visual C++ 2015-2022 Redistributable (x86) - 14.36.32532",
       "Visual C++ 2015-2022 (x86)"},
      {"2015-2019 comes after 2017", "Microsoft Visual C++ 2017 and 2015-2019 Redistributable (x64)",
       "Visual C++ 2015-2019 (x64)"},
      {"last token in table order wins", "Visual C++ 2013 Redistributable 2005 (x64)", "Visual C++ 2013 (x64)"},
      {"2022 only when no token", "Microsoft Visual C++ 2010 Redistributable 2022 (x64)", "Visual C++ 2010 (x64)"},
      {"AMD64 is not x64", "Microsoft Visual C++ 2010 AMD64 Redistributable", "Visual C++ 2010 (x86)"},
      {"arch test is case-sensitive both ways", "Microsoft Visual C++ 2012 Redistributable (X64)",
       "Visual C++ 2012 (x64)"},
      {"Minimum before Additional", "Microsoft Visual C++ 2013 x64 Minimum Additional Runtime",
       "Visual C++ 2013 (x64) Minimum"},
      {"part test is case-sensitive", "Microsoft Visual C++ 2013 x64 minimum runtime", "Visual C++ 2013 (x64)"},
      {"selection ignores case", "MICROSOFT VISUAL c++ 2013 REDISTRIBUTABLE (x86)", "Visual C++ 2013 (x86)"},
      {"yearless full package kept", "Microsoft Visual C++ 2019 X64 Debug Runtime - 14.29.30133", "Visual C++ (x64)"},
      {"ARM64 bundle", "Microsoft Visual C++ 2015-2022 Redistributable (Arm64) - 14.38.33130",
       "Visual C++ 2015-2022 (arm64)"},
      {"ARM64 part", "Microsoft Visual C++ 2022 Arm64 Minimum Runtime - 14.38.33130",
       "Visual C++ 2022 (arm64) Minimum"},
      {"ARM64 in any case", "Microsoft Visual C++ 2015-2019 Redistributable (ARM64) - 14.29.30133",
       "Visual C++ 2015-2019 (arm64)"},
      {"yearless ARM64 part skipped", "Microsoft Visual C++ 2019 ARM64 Additional Runtime - 14.29.30133", ""},
      {"not Visual C++", "Microsoft Visual Studio 2022", ""},
      {"empty name", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VcUninstallLine(c.name), c.want) << c.why << ": " << c.name;
}

// {A} and {B} give the same line within the native pass, and only one is kept. {C} repeats it in
// the 32-bit pass and is kept, so the line appears twice.
TEST(DetectVcRuntimes, OneLinePerPassAndRepeatsAcrossPasses) {
  platform::SnapshotMachine m;
  m.SetWow64(true);
  AddUninstall(m, kHklm, kUninstallRoot, "{A}", "Microsoft Visual C++ 2022 X64 Minimum Runtime - 14.38.33130");
  AddUninstall(m, kHklm, kUninstallRoot, "{B}", "Microsoft Visual C++ 2022 X64 Minimum Runtime - 14.36.32532");
  AddUninstall(m, kHklm, kUninstallRoot32, "{C}", "Microsoft Visual C++ 2022 X64 Minimum Runtime - 14.38.33130");
  AddUninstall(m, kHklm, kUninstallRoot32, "{D}", "Microsoft Visual C++ 2005 Redistributable");
  // One line from the native pass, one from the 32-bit pass: the scan run
  // removes the repeat, not the detector.
  EXPECT_EQ(Lines(DetectVcRuntimes, m),
            (std::vector<std::string>{"Visual C++ 2005 (x86)", "Visual C++ 2022 (x64) Minimum",
                                      "Visual C++ 2022 (x64) Minimum"}));
}

struct RuntimeKeyCase {
  const char* why;
  std::string key;  // below HKLM
  std::uint32_t installed, major, minor;
  std::vector<std::string> lines;
};

// The ARM64 redistributable's own key gives the line its uninstall entry
// gives, so that either alone is enough.
TEST(DetectVcRuntimes, TheArm64RuntimeKey) {
  // The 32-bit key spells arm64 in lower case and is still read.
  const std::string native = "SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\ARM64";
  const std::string wow = "SOFTWARE\\WOW6432Node\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\arm64";
  // With Installed set to 1 and Major 14, Minor picks the year: 38 gives 2015-2022, 29 gives
  // 2015-2019, 16 gives 2017, and 0 gives no year. Installed 0, Major 15 or the x64 key gives no
  // line.
  const RuntimeKeyCase cases[] = {
      {"14.38 in the native view", native, 1, 14, 38, {"Visual C++ 2015-2022 (arm64)"}},
      {"14.38 in the 32-bit view", wow, 1, 14, 38, {"Visual C++ 2015-2022 (arm64)"}},
      {"14.29 is 2015-2019", native, 1, 14, 29, {"Visual C++ 2015-2019 (arm64)"}},
      {"14.16 is 2017", native, 1, 14, 16, {"Visual C++ 2017 (arm64)"}},
      {"14.0 has no year token", native, 1, 14, 0, {"Visual C++ (arm64)"}},
      {"not installed", native, 0, 14, 38, {}},
      {"another major version", native, 1, 15, 0, {}},
      {"the x64 key is not read", "SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x64", 1, 14, 38, {}},
  };
  for (const auto& c : cases) {
    platform::SnapshotMachine m;
    m.SetWow64(true);
    m.SetNativeMachine(platform::kMachineArm64);
    m.Registry().SetValue(kHklm, c.key, "Installed", Dword(c.installed));
    m.Registry().SetValue(kHklm, c.key, "Major", Dword(c.major));
    m.Registry().SetValue(kHklm, c.key, "Minor", Dword(c.minor));
    EXPECT_EQ(Lines(DetectVcRuntimes, m), c.lines) << c.why;
  }
}

// In one view, an x64 entry and an Arm64 entry with the same name pattern give separate lines,
// because the architecture mark differs.
TEST(DetectVcRuntimes, ArmAndX64EntriesOfOneViewStayApart) {
  platform::SnapshotMachine m;
  m.SetWow64(true);
  m.SetNativeMachine(platform::kMachineArm64);
  // On Windows on ARM the x64 and ARM64 packages share the native view.
  AddUninstall(m, kHklm, kUninstallRoot, "{A}", "Microsoft Visual C++ 2022 X64 Minimum Runtime - 14.38.33130");
  AddUninstall(m, kHklm, kUninstallRoot, "{B}", "Microsoft Visual C++ 2022 Arm64 Minimum Runtime - 14.38.33130");
  AddUninstall(m, kHklm, kUninstallRoot32, "{C}",
               "Microsoft Visual C++ 2015-2022 Redistributable (Arm64) - 14.38.33130");
  AddUninstall(m, kHklm, kUninstallRoot32, "{D}", "Microsoft Visual C++ 2015-2022 Redistributable (x86) - 14.38.33130");
  EXPECT_EQ(Lines(DetectVcRuntimes, m),
            (std::vector<std::string>{"Visual C++ 2015-2022 (arm64)", "Visual C++ 2015-2022 (x86)",
                                      "Visual C++ 2022 (arm64) Minimum", "Visual C++ 2022 (x64) Minimum"}));
}

// The cases list real paths, and the machine applies the WOW64 redirection when the detector
// probes them. nativeMachine defaults to unset.
struct CrtCase {
  const char* why;
  bool wow64;
  std::vector<std::string> files;  // real on-disk paths
  std::vector<std::string> lines;
  std::optional<std::uint16_t> nativeMachine = {};
};

// With WOW64 on, System32 is the native column, labelled x64, or arm64 when the native machine is
// ARM64, and SysWOW64 is the x86 column. With WOW64 off, System32 is the x86 column and SysWOW64
// is not probed. Either DLL of a pair gives one line. msvcp60 counts only in the 32-bit folder.
TEST(DetectVcRuntimes, OldRuntimeDllsInTheSystemFolders) {
  const CrtCase cases[] = {
      {"64-bit: msvcrt in both folders",
       true,
       {"C:\\Windows\\System32\\msvcrt.dll", "C:\\Windows\\SysWOW64\\msvcrt.dll"},
       {"Visual C++ 1998 6.0 (x64)", "Visual C++ 1998 6.0 (x86)"}},
      {"64-bit: msvcp60 counts only in the 32-bit folder", true, {"C:\\Windows\\System32\\msvcp60.dll"}, {}},
      {"64-bit: msvcp60 in SysWOW64", true, {"C:\\Windows\\SysWOW64\\msvcp60.dll"}, {"Visual C++ 1998 6.0 (x86)"}},
      {"64-bit: either DLL of a cell, one line",
       true,
       {"C:\\Windows\\System32\\msvcp71.dll", "C:\\Windows\\SysWOW64\\msvcr71.dll",
        "C:\\Windows\\SysWOW64\\msvcp71.dll"},
       {"Visual C++ 2003 7.1 (x64)", "Visual C++ 2003 7.1 (x86)"}},
      {"64-bit: every row",
       true,
       {"C:\\Windows\\SysWOW64\\msvcr70.dll", "C:\\Windows\\SysWOW64\\msvcp50.dll",
        "C:\\Windows\\SysWOW64\\msvcrt40.dll", "C:\\Windows\\SysWOW64\\msvcrt20.dll",
        "C:\\Windows\\SysWOW64\\msvcrt10.dll", "C:\\Windows\\System32\\crtdll.dll"},
       {"Legacy C Runtime Library (x64)", "Visual C++ 1993 1.0 (x86)", "Visual C++ 1994 2.0 (x86)",
        "Visual C++ 1995 4.x (x86)", "Visual C++ 1997 5.0 (x86)", "Visual C++ 2002 7.0 (x86)"}},
      {"32-bit: System32 with the 32-bit column",
       false,
       {"C:\\Windows\\System32\\msvcp60.dll", "C:\\Windows\\System32\\msvcr71.dll"},
       {"Visual C++ 1998 6.0 (x86)", "Visual C++ 2003 7.1 (x86)"}},
      {"32-bit: a stray SysWOW64 folder is not probed", false, {"C:\\Windows\\SysWOW64\\msvcr70.dll"}, {}},
      {"ARM64: the native folder holds ARM64 DLLs",
       true,
       {"C:\\Windows\\System32\\msvcrt.dll", "C:\\Windows\\SysWOW64\\msvcrt.dll"},
       {"Visual C++ 1998 6.0 (arm64)", "Visual C++ 1998 6.0 (x86)"},
       platform::kMachineArm64},
      {"x64 named by the native machine too",
       true,
       {"C:\\Windows\\System32\\crtdll.dll"},
       {"Legacy C Runtime Library (x64)"},
       platform::kMachineX64},
  };
  for (const auto& c : cases) {
    platform::SnapshotMachine m;
    m.SetWow64(c.wow64);
    m.SetNativeMachine(c.nativeMachine);
    for (const auto& f : c.files) m.AddFile(f);
    // Sorting the expected lines lets each case list them in any order.
    EXPECT_EQ(Lines(DetectVcRuntimes, m), Sorted(c.lines)) << c.why;
  }
}

// The machine's own directory, C:\WINNT, is probed. A DLL under C:\Windows is ignored. WOW64 is
// left off, so System32 gives the x86 line.
TEST(DetectVcRuntimes, WindowsDirectoryComesFromTheMachine) {
  platform::SnapshotMachine m;
  m.SetWindowsDirectory("C:\\WINNT");
  m.AddFile("C:\\WINNT\\System32\\msvcrt.dll");
  m.AddFile("C:\\Windows\\System32\\msvcr71.dll");  // not this machine's folder
  EXPECT_EQ(Lines(DetectVcRuntimes, m), std::vector<std::string>{"Visual C++ 1998 6.0 (x86)"});
}

}  // namespace
}  // namespace runvane::detect
