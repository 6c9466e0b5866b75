// The runtime check on Windows itself and on what a person reads: Windows'
// own DLLs and API sets by version (taken from the table on a described
// machine, from the system folder elsewhere), a plug-in's host, DLLs of
// another processor beside the program with the runtime still judged, the
// Universal C runtime named by where it comes from, a DLL's summary, and
// the columns of the verdict. Each case reads programs made in a private
// folder and judges them against a sample machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "common/collation.h"
#include "needs/check_paths.h"
#include "needs/verdict_text.h"
#include "pe_image_builder.h"
#include "platform/snapshot/snapshot_machine.h"

namespace runvane::needs {
namespace {

namespace fs = std::filesystem;
using testing::BuildPeImage;
using testing::PeImageSpec;

constexpr std::uint16_t kX64 = 0x8664;
constexpr std::uint16_t kArm64 = 0xAA64;

// Every shape shares the subsystem fields, so cases differ only by machine, imports and whatever
// they set afterward. pe32Plus is set for every machine value except the default.
PeImageSpec Shape(std::vector<std::string> imports, std::uint16_t machine = 0x014c) {
  PeImageSpec shape;
  shape.machine = machine;
  shape.pe32Plus = machine != 0x014c;
  shape.subsystem = 3;
  shape.subsystemMajor = 6;
  shape.subsystemMinor = 0;
  shape.imports = std::move(imports);
  return shape;
}

struct File {
  std::string name;
  PeImageSpec shape;
};

// One judged case: the sample machine file to load, how Windows' own DLLs are decided, the files
// written into the folder, the expected text and whether all needs are met.
struct Case {
  const char* name;
  const char* sample;
  WindowsParts windowsParts;
  std::vector<File> files;  // the first is the program checked
  std::string want;         // "PROGRAM" stands for its path
  bool met;
};

// Writes every file into a freshly emptied folder, loads the sample into a snapshot machine, scans
// it with evidence kept in every category, then checks the first file. AllMet must equal met and
// nothing may be unreadable; with any number of verdicts other than one, the result is empty, so
// the comparison fails. The verdict text starts with the program's path, so replacing
// program.size() characters at 0 gives PROGRAM.
std::string Checked(const Case& c, const fs::path& dir) {
  // Emptying the folder first matters because every case shares it: a previous case's DLLs would
  // otherwise lie beside this program and be judged with it.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Binary mode keeps the image bytes exactly as built.
  for (const File& f : c.files) std::ofstream(dir / f.name, std::ios::binary) << BuildPeImage(f.shape).bytes;
  platform::SnapshotMachine machine;
  EXPECT_TRUE(platform::LoadSnapshot(std::string(RUNVANE_SAMPLES_DIR) + "/" + c.sample, machine).ok);
  ScanLists lists{CompareLikeWindows};
  for (const CategoryInfo& category : Categories()) lists[category.category].KeepEvidence(true);
  RunScan(machine, lists);
  const auto files = LocalProgramFiles();
  ProgramReader reader(*files);
  const Judge judge(machine, lists, c.windowsParts);
  const std::string program = (dir / c.files.front().name).string();
  const PathsChecked checked = CheckPaths({program}, reader, judge);
  EXPECT_TRUE(checked.unreadable.empty());
  if (checked.verdicts.size() != 1) return {};
  EXPECT_EQ(checked.verdicts[0].AllMet(), c.met) << c.name;
  std::string text = VerdictsText(checked.verdicts);
  return text.replace(0, program.size(), "PROGRAM");
}

TEST(Judge, WindowsPluginsOtherProcessorsAndTheVerdictText) {
  const auto ByVersion = WindowsParts::ByVersion;
  const auto InFolder = WindowsParts::InSystemFolder;
  PeImageSpec addon = Shape({"KERNEL32.dll"}, kX64);
  addon.dll = true;
  addon.delayImports = {"node.exe"};
  PeImageSpec vs2022 = Shape({"VCRUNTIME140.dll", "libvips-42.dll", "KERNEL32.dll"});
  // The linker minor version sets the required runtime: 40 asks for 14.40, which the win10-x64
  // sample's 14.38.33130.0 does not reach. The 64-bit DLLs beside this 32-bit program are flagged
  // WRONG and do not stand in for the runtime.
  vs2022.linkerMinor = 40;
  PeImageSpec vs2019 = Shape({"api-ms-win-crt-runtime-l1-1-0.dll", "vcruntime140.dll"});
  // 29 asks for 14.29, which the win7-x86 sample meets with 14.29.30133; the Universal C runtime
  // is then credited to that redistributable.
  vs2019.linkerMinor = 29;
  PeImageSpec arm64 = Shape({"KERNEL32.dll"}, kArm64);
  arm64.dll = true;
  arm64.subsystemMinor = 2;
  // Columns are padded to their longest cell plus two blanks. In the runtime case the WRONG note
  // of 76 characters makes the third column 78 wide, so "found 14.38.33130.0", 19 characters long,
  // takes 59 blanks. In the XP case the program's own need comes as CANNOT RUN before the MISSING
  // lines.
  const Case cases[] = {
      {"an API set of Windows 8 on Windows 7",
       "win7-x86",
       ByVersion,
       {{"Tool.exe", Shape({"api-ms-win-core-synch-l1-2-0.dll", "api-ms-win-core-synch-l1-1-0.dll"})}},
       "PROGRAM  (32-bit, console, needs Windows Vista or newer)\n"
       "  MISSING  api-ms-win-core-synch-l1-2-0.dll  an API set: needs Windows 8 or newer, this is Windows 7  "
       "imported by Tool.exe\n",
       false},
      {"the same on Windows 10",
       "win10-x64",
       ByVersion,
       {{"Tool.exe", Shape({"api-ms-win-core-synch-l1-2-0.dll", "api-ms-win-core-winrt-l1-1-0.dll"})}},
       "PROGRAM  (32-bit, console, needs Windows Vista or newer)\n  nothing beyond Windows itself\n",
       true},
      {"an API set the table does not know is Windows 10's",
       "win7-x86",
       ByVersion,
       {{"Tool.exe", Shape({"api-ms-win-core-featurestaging-l1-1-0.dll"})}},
       "PROGRAM  (32-bit, console, needs Windows Vista or newer)\n"
       "  MISSING  api-ms-win-core-featurestaging-l1-1-0.dll  an API set this check does not know, taken as Windows "
       "10's: needs Windows 10 or newer, this is Windows 7  imported by Tool.exe\n",
       false},
      {"a described machine has Windows' own DLLs by its version",
       "win10-x64",
       ByVersion,
       {{"Tool.exe", Shape({"ntdll.dll", "USER32.dll", "bcryptprimitives.dll", "combase.dll"})}},
       "PROGRAM  (32-bit, console, needs Windows Vista or newer)\n  nothing beyond Windows itself\n",
       true},
      {"a live machine's system folder decides",
       "win10-x64",
       InFolder,
       {{"Tool.exe", Shape({"kernel32.dll", "user32.dll"})}},
       "PROGRAM  (32-bit, console, needs Windows Vista or newer)\n"
       "  MISSING  user32.dll  not in the program's folder or the system folder  imported by Tool.exe\n",
       false},
      {"a DLL of a later Windows says which",
       "winxp-x86",
       ByVersion,
       {{"Tool.exe", Shape({"kernel32.dll", "dwmapi.dll", "bink2w32.dll"})}},
       "PROGRAM  (32-bit, console, needs Windows Vista or newer)\n"
       "  CANNOT RUN  needs Windows Vista or newer; this is Windows XP\n"
       "  MISSING  dwmapi.dll    part of Windows: needs Windows Vista or newer, this is Windows XP  imported by "
       "Tool.exe\n"
       "  MISSING  bink2w32.dll  not in the program's folder or the system folder                   imported by "
       "Tool.exe\n",
       false},
      {"a plug-in's host is shown and met",
       "win10-x64",
       ByVersion,
       {{"addon.node", addon}},
       "PROGRAM  (64-bit DLL, needs Windows Vista or newer)\n"
       "  host     node.exe  provided by the program that loads this plug-in  imported by addon.node\n",
       true},
      {"64-bit DLLs beside a 32-bit program, the runtime judged without them",
       "win10-x64",
       ByVersion,
       {{"App.exe", vs2022},
        {"vcruntime140.dll", Shape({"kernel32.dll"}, kX64)},
        {"libvips-42.dll", Shape({"kernel32.dll"}, kX64)}},
       "PROGRAM  (32-bit, console, needs Windows Vista or newer)\n"
       "  MISSING  Visual C++ 2015-2022 (x86) >= 14.40  found 14.38.33130.0" +
           std::string(59, ' ') +
           "vcruntime140.dll\n"
           "           download: https://learn.microsoft.com/cpp/windows/latest-supported-vc-redist\n"
           "  WRONG    vcruntime140.dll                     a 64-bit DLL beside a 32-bit program: Windows stops it "
           "with "
           "error 0xc000007b  imported by App.exe\n"
           "  WRONG    libvips-42.dll                       a 64-bit DLL beside a 32-bit program: Windows stops it "
           "with "
           "error 0xc000007b  imported by App.exe\n",
       false},
      {"the Universal C runtime with the redistributable, its version from the display name",
       "win7-x86",
       ByVersion,
       {{"Tool.exe", vs2019}},
       "PROGRAM  (32-bit, console, needs Windows Vista or newer)\n"
       "  ok       Universal C Runtime                  with Visual C++ 2015-2022 (x86) 14.29  "
       "api-ms-win-crt-runtime-l1-1-0.dll\n"
       "  ok       Visual C++ 2015-2022 (x86) >= 14.29  found 14.29.30133                      vcruntime140.dll\n",
       true},
      {"an ARM64 DLL needs Windows 10",
       "win11-arm64",
       ByVersion,
       {{"native.dll", arm64}},
       "PROGRAM  (ARM64 DLL, needs Windows 10 or newer)\n  nothing beyond Windows itself\n",
       true},
  };
  // A private folder: other checkouts run these tests on the same machine.
  const fs::path dir = fs::temp_directory_path() / ("runvane-judge-" + std::to_string(std::random_device{}()));
  // Cases run in turn in the one folder, and removing it afterwards leaves nothing in the
  // temporary directory.
  for (const Case& c : cases) EXPECT_EQ(Checked(c, dir), c.want) << c.name;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace runvane::needs
