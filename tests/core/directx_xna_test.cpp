// DirectX: the Direct3D DLL chain, the version table with its text range,
// and the registry fallback; XNA: the framework keys and the uninstall search.
#include "detect/directx_xna.h"

#include <gtest/gtest.h>

#include "detect/legacy.h"
#include "detect_fixture.h"

namespace runvane::detect {
namespace {

using namespace testing;

TEST(DirectXVersionLine, TableAndOrdinalRange) {
  const std::pair<const char*, const char*> cases[] = {
      {"4.09.00.0904", "DirectX 9.0c"},
      {"4.09.00.0950", "DirectX 9.0c"},
      {"4.09.00.0999", "DirectX 9.0c"},
      {"4.09.00.1000", "DirectX 4.09.00.1000"},  // above the range as text
      {"4.09.00.0903", "DirectX 4.09.00.0903"},
      {"4.09.00.09", "DirectX 4.09.00.09"},      // a prefix sorts first
      {"4.09.00.0904.1", "DirectX 9.0c"},        // text, not numbers
      {"4.09.00.09-5", "DirectX 4.09.00.09-5"},  // ordinal: '-' counts
      {"4.08.01.0810", "DirectX 8.1"},
      {"4.08.01.0881", "DirectX 4.08.01.0881"},
      {"4.08.00.0400", "DirectX 8.0"},
      {"4.07.00.0700", "DirectX 7.0"},
      {"4.06.02.0436", "DirectX 6.0"},
      {"4.05.00.0155", "DirectX 5.0"},
      {"4.04.00.0068", "DirectX 3.0"},
      {"4.04.00.0068 ", "DirectX 4.04.00.0068 "},  // equality, not a prefix
      {"", ""},
  };
  for (const auto& [version, line] : cases) EXPECT_EQ(DirectXVersionLine(version), line) << version;
}

// The newest Direct3D DLL found decides, whatever older ones exist. The version text decides only
// when no DLL is found, and with neither the line is "DirectX (Unknown)".
TEST(DirectXLine, NewestDllThenVersionThenUnknown) {
  struct Case {
    Direct3dDlls dlls;
    const char* version;
    const char* want;
  };
  const Case cases[] = {
      {{true, true, true}, "4.09.00.0904", "DirectX 12"},
      {{true, false, false}, "", "DirectX 12"},
      {{false, true, true}, "4.09.00.0904", "DirectX 11"},
      {{false, false, true}, "", "DirectX 10"},
      {{false, false, false}, "4.09.00.0904", "DirectX 9.0c"},
      {{false, false, false}, "4.08.01.0881", "DirectX 4.08.01.0881"},
      {{false, false, false}, "", "DirectX (Unknown)"},
  };
  for (const auto& c : cases) {
    // The failure message prints the flags in d3d12, d3d11, d3d10 order, the same order as the
    // braces in each case.
    EXPECT_EQ(DirectXLine(c.dlls, c.version), c.want)
        << c.dlls.d3d12 << c.dlls.d3d11 << c.dlls.d3d10 << " " << c.version;
  }
}

// The same key in the native view and, through WOW6432Node, in the 32-bit view.
const std::string kDirectX = "SOFTWARE\\Microsoft\\DirectX";
const std::string kDirectX32 = "SOFTWARE\\WOW6432Node\\Microsoft\\DirectX";

TEST(DetectDirectX, ProbesTheNativeFolderAndReadsBothVersionKeys) {
  struct Case {
    const char* why;
    bool wow64;
    std::vector<std::string> files;
    const char* version;
    const char* version32;
    const char* want;
  };
  // Files are added under their System32 path. On a 64-bit machine a DLL there still counts, but a
  // copy under SysWOW64 does not. A nullptr version means the value is never written. An empty one
  // is written as empty text and, in the native key, falls through to the 32-bit key. When both
  // keys are set, the native key wins even when the 32-bit one is newer.
  const Case cases[] = {
      {"64-bit: SysNative is the real System32", true, {"C:\\Windows\\System32\\d3d12.dll"}, "", "", "DirectX 12"},
      {"64-bit: SysWOW64 DLLs do not count",
       true,
       {"C:\\Windows\\SysWOW64\\d3d11.dll"},
       "4.09.00.0904",
       "",
       "DirectX 9.0c"},
      {"32-bit: System32", false, {"C:\\Windows\\System32\\d3d10.dll"}, "", "", "DirectX 10"},
      {"DLLs win over the registry",
       false,
       {"C:\\Windows\\System32\\d3d11.dll", "C:\\Windows\\System32\\d3d10.dll"},
       "4.09.00.0904",
       "",
       "DirectX 11"},
      {"32-bit key when the native one is empty", true, {}, "", "4.09.00.0904", "DirectX 9.0c"},
      {"native key first", true, {}, "4.08.01.0810", "4.09.00.0904", "DirectX 8.1"},
      {"nothing at all", true, {}, nullptr, nullptr, "DirectX (Unknown)"},
  };
  // A fresh machine for every case, so no file or value leaks between cases.
  for (const auto& c : cases) {
    platform::SnapshotMachine m;
    m.SetWow64(c.wow64);
    for (const auto& f : c.files) m.AddFile(f);
    if (c.version) m.Registry().SetValue(kHklm, kDirectX, "Version", Sz(c.version));
    if (c.version32) m.Registry().SetValue(kHklm, kDirectX32, "Version", Sz(c.version32));
    // Exactly one DirectX line per machine.
    EXPECT_EQ(Lines(DetectDirectX, m), std::vector<std::string>{c.want}) << c.why;
  }
}

const std::string kXna = "SOFTWARE\\Microsoft\\XNA\\Framework";
const std::string kXna32 = "SOFTWARE\\WOW6432Node\\Microsoft\\XNA\\Framework";

// Each version subkey in each view gives one line. The line uses the key's REG_SZ default value
// when there is one, otherwise the key's name. The same version in both views gives two lines.
// Because version keys exist, the uninstall entry adds nothing.
TEST(DetectXna, OneLinePerVersionKeyNamedByItsDefaultValue) {
  platform::SnapshotMachine m;
  m.Registry().SetValue(kHklm, kXna32 + "\\v4.0", "Installed", Dword(1));  // no default value
  m.Registry().SetValue(kHklm, kXna32 + "\\v3.1", "", Sz("3.1 Refresh"));  // default value
  m.Registry().SetValue(kHklm, kXna32 + "\\v2.0", "", ExpandSz("%XNA%"));  // not REG_SZ: the key name
  m.Registry().SetValue(kHklm, kXna + "\\v4.0", "Installed", Dword(1));    // same version, other view
  AddUninstall(m, kHklm, kUninstallRoot32, "{x}", "Microsoft XNA Framework Redistributable 4.0");  // not needed
  // Sorted, because the list keeps collation order, not the order in which the keys were written.
  EXPECT_EQ(Lines(DetectXna, m), Sorted({"Microsoft XNA Framework v4.0", "Microsoft XNA Framework v4.0",
                                         "Microsoft XNA Framework 3.1 Refresh", "Microsoft XNA Framework v2.0"}));
}

// The framework key exists but holds no version subkey, so the detector falls back to uninstall
// names in both machine views. "Redistributable" names count in any letter case. The exact-case
// name is rewritten into the line, while the lower-case one is quoted as it is. Game Studio names
// do not count.
TEST(DetectXna, FallsBackToTheUninstallEntriesOfBothViews) {
  platform::SnapshotMachine m;
  m.Registry().CreateKey(kHklm, kXna32);  // the key without any version
  AddUninstall(m, kHklm, kUninstallRoot, "{a}", "Microsoft XNA Framework Redistributable 4.0");
  AddUninstall(m, kHklm, kUninstallRoot32, "{b}", "Microsoft XNA Framework Redistributable 4.0");
  AddUninstall(m, kHklm, kUninstallRoot32, "{c}", "microsoft xna framework redistributable 3.1");
  AddUninstall(m, kHklm, kUninstallRoot32, "{d}", "Microsoft XNA Game Studio 4.0");
  AddUninstall(m, kHkcu, kUninstallRoot, "{e}", "Microsoft XNA Framework Redistributable 2.0");  // machine only
  // No per-pass set: both 4.0 entries give a line.
  EXPECT_EQ(Lines(DetectXna, m), Sorted({"Microsoft XNA Framework: Microsoft XNA Framework 4.0",
                                         "Microsoft XNA Framework: Microsoft XNA Framework 4.0",
                                         "Microsoft XNA Framework: microsoft xna framework redistributable 3.1"}));
}

// A Game Studio entry alone and no framework key give no line at all, not even a not-found line.
TEST(DetectXna, NothingFoundAddsNothing) {
  platform::SnapshotMachine m;
  AddUninstall(m, kHklm, kUninstallRoot, "{a}", "Microsoft XNA Game Studio 4.0");
  EXPECT_TRUE(Lines(DetectXna, m).empty());
}

// The native d3d12.dll wins over the 32-bit version value, and the version key makes the XNA
// uninstall entry add nothing. The legacy list therefore holds exactly these two lines.
TEST(DetectLegacy, EndsWithExactlyOneDirectXLineAndTheXnaLines) {
  platform::SnapshotMachine m;
  m.SetWow64(true);
  m.AddFile("C:\\Windows\\System32\\d3d12.dll");
  m.Registry().SetValue(kHklm, kDirectX32, "Version", Sz("4.09.00.0904"));
  m.Registry().SetValue(kHklm, kXna32 + "\\v4.0", "Installed", Dword(1));
  AddUninstall(m, kHklm, kUninstallRoot, "{a}", "Microsoft XNA Framework Redistributable 4.0");  // not in the catalogue
  EXPECT_EQ(Lines(DetectLegacy, m), (std::vector<std::string>{"DirectX 12", "Microsoft XNA Framework v4.0"}));
}

}  // namespace
}  // namespace runvane::detect
