// runvane-scan --windows-root and --hive: every sample written as hive files
// scans line for line as its .reg form does; damaged hives and bad options
// end with one line naming what is at fault and status 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/text.h"
#include "platform/hive/windows_root.h"
#include "scan/scan.h"
#include "tests/support/run_program.h"
#include "windows_root_layout.h"

namespace runvane::hivetest {
namespace {

namespace fs = std::filesystem;

using ScanRun = testing::ProgramRun;
using testing::ReadFile;

// A fresh folder per test: ctest runs the tests in parallel.
fs::path TestDir() { return testing::FreshTestFolder(); }

ScanRun Scan(const std::string& args) { return testing::RunProgram(std::string(RUNVANE_SCAN_EXE) + " " + args); }

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

std::vector<fs::path> Samples() {
  std::vector<fs::path> samples;
  for (const auto& entry : fs::directory_iterator(RUNVANE_SAMPLES_DIR)) {
    if (fs::exists(entry.path() / "expected.txt")) samples.push_back(entry.path());
  }
  std::sort(samples.begin(), samples.end());
  return samples;
}

TEST(HiveScan, EachSampleScansAsItsRegFiles) {
  const fs::path dir = TestDir();
  const auto samples = Samples();
  ASSERT_FALSE(samples.empty());
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.filename().string());
    const fs::path root = dir / sample.filename();
    std::string error;
    ASSERT_TRUE(WriteSampleWindowsRoot(sample.string(), root, error)) << error;
    const ScanRun fromHives = Scan("--windows-root " + Quote(root));
    const ScanRun fromReg = Scan("--machine " + Quote(sample));
    EXPECT_EQ(fromHives.status, 0) << fromHives.err;
    EXPECT_EQ(fromHives.err, "");
    EXPECT_EQ(fromHives.out, fromReg.out);
    EXPECT_EQ(fromHives.out, ReadFile(sample / "expected.txt"));
  }
}

// The report of a hive machine is written in the code page its SYSTEM hive names.
TEST(HiveScan, TextReportsMatchTheRegFiles) {
  const fs::path dir = TestDir();
  const fs::path sample = fs::path(RUNVANE_SAMPLES_DIR) / "hostile-x64";
  std::string error;
  ASSERT_TRUE(WriteSampleWindowsRoot(sample.string(), dir / "root", error)) << error;
  const ScanRun fromHives = Scan("--windows-root " + Quote(dir / "root") + " --format csv");
  const ScanRun fromReg = Scan("--machine " + Quote(sample) + " --format csv");
  ASSERT_EQ(fromHives.status, 0) << fromHives.err;
  // The encoding (a byte-order mark: names outside code page 1252) and the
  // counts and lists agree; the hardware facts a hive cannot know do not.
  EXPECT_EQ(fromHives.out.substr(0, 3), fromReg.out.substr(0, 3));
  const auto lists = [](const std::string& csv) { return csv.substr(std::min(csv.find("\r\nSummary,"), csv.size())); };
  EXPECT_EQ(lists(fromHives.out), lists(fromReg.out));
}

TEST(HiveScan, HivesNamedOneByOneAreRead) {
  const fs::path dir = TestDir();
  const fs::path sample = fs::path(RUNVANE_SAMPLES_DIR) / "win10-x64";
  std::string error;
  ASSERT_TRUE(WriteSampleWindowsRoot(sample.string(), dir / "root", error)) << error;
  const fs::path config = dir / "root/Windows/System32/config";
  const ScanRun run =
      Scan("--hive software=" + Quote(config / "SOFTWARE") + " --hive system=" + Quote(config / "SYSTEM") +
           " --hive user=" + Quote(dir / "root/Users/Dana/NTUSER.DAT") + " --info");
  EXPECT_EQ(run.status, 0) << run.err;
  // The OS text reads the SOFTWARE hive; the page files come from SYSTEM.
  EXPECT_NE(run.out.find("Build: 10.0.19045"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("C:\\pagefile.sys"), std::string::npos) << run.out;
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& hive)> damage;
};

void Truncate(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

void FlipBit(const fs::path& file, std::size_t at, int bit) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekg(static_cast<std::streamoff>(at));
  char c = 0;
  f.get(c);
  f.seekp(static_cast<std::streamoff>(at));
  f.put(static_cast<char>(c ^ (1 << bit)));
}

const DamageCase kDamage[] = {
    {"truncated_in_the_header", [](const fs::path& h) { Truncate(h, 100); }},
    {"truncated_after_the_header", [](const fs::path& h) { Truncate(h, 4096); }},
    {"truncated_mid_bin", [](const fs::path& h) { Truncate(h, fs::file_size(h) / 2 + 123); }},
    {"empty_file", [](const fs::path& h) { Truncate(h, 0); }},
    {"bit_flipped_signature", [](const fs::path& h) { FlipBit(h, 0, 1); }},
    {"bit_flipped_root_offset", [](const fs::path& h) { FlipBit(h, 0x24, 3); }},
    {"bit_flipped_bin_signature", [](const fs::path& h) { FlipBit(h, 0x1000, 0); }},
    {"text_file",
     [](const fs::path& h) { std::ofstream(h, std::ios::trunc) << "Windows Registry Editor Version 5.00\n"; }},
};

TEST(HiveScan, DamagedHiveEndsWithOneLineNamingTheFile) {
  const fs::path dir = TestDir();
  const fs::path sample = fs::path(RUNVANE_SAMPLES_DIR) / "win10-x64";
  for (const DamageCase& c : kDamage) {
    for (const std::string hiveName : {"SOFTWARE", "SYSTEM"}) {
      SCOPED_TRACE(std::string(c.name) + " " + hiveName);
      const fs::path root = dir / (c.name + ("-" + hiveName));
      std::string error;
      ASSERT_TRUE(WriteSampleWindowsRoot(sample.string(), root, error)) << error;
      const fs::path config = root / "Windows/System32/config";
      const fs::path hive = config / hiveName;
      c.damage(hive);
      const ScanRun windowsRoot = Scan("--windows-root " + Quote(root));
      const ScanRun named =
          Scan("--hive software=" + Quote(config / "SOFTWARE") + " --hive system=" + Quote(config / "SYSTEM"));
      for (const ScanRun& run : {windowsRoot, named}) {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("runvane-scan: " + hive.string() + ": ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      }
    }
  }
}

// Bit flips hivex accepts give other names, types or links inside the
// hive: the scan reads what it can and never crashes (the fuzzing script
// goes further, under the sanitizers). A read that meets a damaged record
// makes the scan an error naming the file.
TEST(HiveScan, FlipsAcrossTheHiveNeverCrashTheScan) {
  const fs::path dir = TestDir();
  std::string error;
  ASSERT_TRUE(WriteSampleWindowsRoot((fs::path(RUNVANE_SAMPLES_DIR) / "win10-x64").string(), dir / "clean", error))
      << error;
  const fs::path clean = dir / "clean/Windows/System32/config/SOFTWARE";
  const std::string bytes = ReadFile(clean);
  const fs::path flipped = dir / "SOFTWARE";
  int opened = 0, refused = 0, faulted = 0;
  std::string firstFaulted;  // the bytes of the first hive a read found damaged
  for (std::size_t at = 0x1000; at < bytes.size(); at += 61) {
    SCOPED_TRACE(at);
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ (1 << (at % 8)));
    std::ofstream(flipped, std::ios::binary | std::ios::trunc) << damaged;
    platform::OfflineWindowsOptions options;
    options.softwareHive = flipped.string();
    const auto offline = platform::LoadWindowsRoot(options);
    if (!offline.machine) {
      ++refused;
      EXPECT_EQ(offline.error.rfind(flipped.string() + ": ", 0), 0u) << offline.error;
      continue;
    }
    ++opened;
    ScanLists lists([&](std::string_view a, std::string_view b) { return offline.machine->CompareText(a, b); });
    RunScan(*offline.machine, lists);
    const std::string fault = offline.fault();
    if (!fault.empty()) {
      ++faulted;
      EXPECT_EQ(fault.rfind(flipped.string() + ": damaged ", 0), 0u) << fault;
      if (firstFaulted.empty()) firstFaulted = damaged;
    }
  }
  std::printf("flipped hives: %d opened (%d of them with a damaged record read), %d refused\n", opened, faulted,
              refused);
  EXPECT_GT(opened, 0);
  // runvane-scan ends such a scan with the damaged record's file, status 2.
  ASSERT_FALSE(firstFaulted.empty());
  std::ofstream(flipped, std::ios::binary | std::ios::trunc) << firstFaulted;
  const ScanRun run = Scan("--hive software=" + Quote(flipped));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("runvane-scan: " + flipped.string() + ": damaged ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

platform::RegValue Text(std::u16string_view text) {
  auto bytes = Utf16ToLeBytes(text);
  bytes.insert(bytes.end(), {0, 0});
  return {platform::kRegSz, std::move(bytes)};
}

// An installation with the profiles Dana and Ben (and the Default template),
// each NTUSER.DAT naming its user in HKCU\Software\Runvane "Who".
fs::path TwoUserRoot(const fs::path& dir) {
  const fs::path root = dir / "root";
  platform::RegistryStore store;
  store.SetValue(platform::RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "CurrentVersion",
                 Text(u"6.1"));
  WindowsRootLayout layout;
  std::string error;
  for (const char* user : {"Dana", "Ben", "Default"}) {
    store.SetValue(platform::RegRoot::CurrentUser, "Software\\Runvane", "Who", Text(Utf8ToUtf16(user)));
    layout.userName = user;
    EXPECT_TRUE(WriteWindowsRoot(store, layout, root, error)) << error;
  }
  return root;
}

TEST(HiveScan, TheUserIsChosenByName) {
  const fs::path root = TwoUserRoot(TestDir());
  for (const char* asked : {"Ben", "dana"}) {
    SCOPED_TRACE(asked);
    const auto offline = platform::LoadWindowsRoot({root.string(), asked, "", "", ""});
    ASSERT_TRUE(offline.machine) << offline.error;
    const auto who = offline.machine->QueryValue(platform::RegRoot::CurrentUser, "SOFTWARE\\runvane", "who");
    ASSERT_TRUE(who.has_value());
    const std::string name = offline.machine->Session().userName.value_or("");
    EXPECT_TRUE(EqualsNoCase(name, asked)) << name;
    EXPECT_EQ(who->data, Text(Utf8ToUtf16(name)).data);
  }
}

// A Windows root is one more kind of scan for --diff and --require: the
// hive scan of a sample equals the sample, differs from another, and a
// damaged hive stops the comparison with its name.
TEST(HiveScan, DiffAndRequireReadAWindowsRoot) {
  const fs::path dir = TestDir();
  const fs::path sample = fs::path(RUNVANE_SAMPLES_DIR) / "win7-x86";
  const fs::path root = dir / "win7";
  std::string error;
  ASSERT_TRUE(WriteSampleWindowsRoot(sample.string(), root, error)) << error;

  const ScanRun same = Scan("--diff " + Quote(root) + " " + Quote(sample));
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "");

  const ScanRun other = Scan("--diff " + Quote(root) + " " + Quote(fs::path(RUNVANE_SAMPLES_DIR) / "winxp-x86"));
  EXPECT_EQ(other.status, 1) << other.err;
  EXPECT_NE(other.out.find("\n- "), std::string::npos) << other.out;

  const ScanRun met = Scan("--windows-root " + Quote(root) + " --require \".NET Framework>=2.0\"");
  EXPECT_EQ(met.status, 0) << met.err;
  const ScanRun unmet = Scan("--windows-root " + Quote(root) + " --require \".NET Runtime>=99\"");
  EXPECT_EQ(unmet.status, 1);

  const fs::path software = root / "Windows" / "System32" / "config" / "SOFTWARE";
  fs::resize_file(software, 100);
  const ScanRun damaged = Scan("--diff " + Quote(root) + " " + Quote(sample));
  EXPECT_EQ(damaged.status, 2);
  EXPECT_EQ(damaged.out, "");
  EXPECT_NE(damaged.err.find(software.string()), std::string::npos) << damaged.err;
}

// --diff takes a folder for a Windows root as --windows-root does, whatever
// its Windows folder is called: WINNT on Windows 2000, WINDOWS on XP.
TEST(HiveScan, DiffFindsTheWindowsFolderWhateverItsName) {
  const fs::path dir = TestDir();
  for (const char* name : {"win2000-x86", "winxp-x86"}) {
    SCOPED_TRACE(name);
    const fs::path sample = fs::path(RUNVANE_SAMPLES_DIR) / name;
    const fs::path root = dir / name;
    std::string error;
    ASSERT_TRUE(WriteSampleWindowsRoot(sample.string(), root, error)) << error;
    const ScanRun same = Scan("--diff " + Quote(root) + " " + Quote(sample));
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "");
    EXPECT_EQ(same.err, "");
  }
}

// Turns a profile's NTUSER.DAT into a folder of that name.
void MakeNtuserAFolder(const fs::path& root, const char* user) {
  const fs::path ntuser = root / "Users" / user / "NTUSER.DAT";
  fs::remove(ntuser);
  fs::create_directories(ntuser);
}

// A profile whose NTUSER.DAT is no readable file is never dropped in
// silence: it ends the scan naming the file, or, beside one readable
// profile and without --user, is named on standard error as skipped.
TEST(HiveScan, AnUnreadableProfileIsNamedNeverDroppedSilently) {
  const fs::path dir = TestDir();
  const fs::path root = TwoUserRoot(dir);
  MakeNtuserAFolder(root, "Ben");
  const std::string benFile = (root / "Users" / "Ben" / "NTUSER.DAT").string();

  const ScanRun chosen = Scan("--windows-root " + Quote(root) + " --user Ben");
  EXPECT_EQ(chosen.status, 2);
  EXPECT_EQ(chosen.out, "");
  EXPECT_EQ(chosen.err, "runvane-scan: " + benFile + ": a folder, not a file\n");

  const ScanRun other = Scan("--windows-root " + Quote(root) + " --format txt");
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(other.err, "runvane-scan: " + benFile + ": a folder, not a file; user Ben skipped\n");
  EXPECT_NE(other.out.find("Dana"), std::string::npos) << other.out;

  MakeNtuserAFolder(root, "Dana");
  const ScanRun none = Scan("--windows-root " + Quote(root));
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find(": a folder, not a file\n"), std::string::npos) << none.err;
}

struct OptionCase {
  const char* name;
  std::string args;   // ROOT: an installation with the profiles Ben and Dana
  std::string error;  // after "runvane-scan: "; ROOT as above
};

TEST(HiveScan, BadOfflineOptionsEndWithOneLine) {
  const fs::path dir = TestDir();
  const fs::path root = TwoUserRoot(dir);
  fs::create_directories(dir / "empty");
  const OptionCase cases[] = {
      {"several_users", "--windows-root ROOT", "ROOT: several users (Ben, Dana); choose one with --user NAME"},
      {"unknown_user", "--windows-root ROOT --user Carla", "ROOT: no user Carla (no Users\\Carla\\NTUSER.DAT)"},
      {"template_profile_is_no_user", "--windows-root ROOT --user Default",
       "ROOT: no user Default (no Users\\Default\\NTUSER.DAT)"},
      {"no_such_folder", "--windows-root ROOT/missing", "ROOT/missing: no such folder"},
      {"no_windows_there", "--windows-root ROOT/../empty",
       "ROOT/../empty: no Windows installation here (no Windows\\System32\\config\\SOFTWARE)"},
      {"user_without_root", "--user Ben --hive software=ROOT/Windows/System32/config/SOFTWARE",
       "--user NAME needs --windows-root DIR"},
      {"no_software_hive", "--hive user=ROOT/Users/Ben/NTUSER.DAT",
       "needs the SOFTWARE hive: --windows-root DIR or --hive software=FILE"},
      {"unknown_hive_kind", "--hive sam=x", "--hive takes software=FILE, system=FILE or user=FILE, not 'sam=x'"},
      {"hive_without_file",
       "--hive software=", "--hive takes software=FILE, system=FILE or user=FILE, not 'software='"},
      {"missing_hive_file", "--hive software=ROOT/nothing", "ROOT/nothing: No such file or directory"},
      {"hive_without_argument", "--hive", "--hive needs an argument"},
      {"with_machine", "--machine ROOT --windows-root ROOT",
       "--machine does not go with --windows-root, --user or --hive"},
  };
  const auto withRoot = [&](std::string text) {
    for (std::size_t at; (at = text.find("ROOT")) != std::string::npos;) text.replace(at, 4, root.string());
    return text;
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScanRun run = Scan(withRoot(c.args));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "runvane-scan: " + withRoot(c.error) + "\n");
  }
}

TEST(HiveScan, HelpListsTheOfflineOptions) {
  const ScanRun run = Scan("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--windows-root DIR", "--user NAME", "--hive software=FILE", "system=FILE", "user=FILE"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace runvane::hivetest
