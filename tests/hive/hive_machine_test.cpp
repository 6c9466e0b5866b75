// The hive machine's own rules: the version and 64-bit tests on the
// SOFTWARE hive, and where a Windows path lies on the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "hive_builder.h"
#include "platform/hive/windows_root.h"
#include "tests/support/test_files.h"
#include "windows_root_layout.h"

namespace runvane::hivetest {
namespace {

namespace fs = std::filesystem;
using platform::OsVersionInfo;
using platform::RegRoot;
using platform::RegValue;

// Each test gets its own folder, so the hive files of one test never meet another's.
fs::path TestDir() { return testing::FreshTestFolder(); }

// REG_SZ data as UTF-16LE with a two-byte terminator: "6.1" becomes 6 bytes of text plus 2 zeros,
// 8 in all.
RegValue Text(std::string_view text) {
  auto bytes = Utf16ToLeBytes(Utf8ToUtf16(text));
  bytes.insert(bytes.end(), {0, 0});
  return {platform::kRegSz, std::move(bytes)};
}

// Only the low byte can be set, little-endian in four bytes: Dword(10) gives {10, 0, 0, 0}.
RegValue Dword(std::uint8_t v) { return {platform::kRegDword, {v, 0, 0, 0}}; }

constexpr const char* kCurrentVersion = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kWindowsCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// One SOFTWARE hive to write. `keys` are created with no values. `version` is nullopt where no
// version should be read, and `wow64` is the expected IsWow64.
struct SoftwareCase {
  const char* name;
  std::vector<std::tuple<std::string, std::string, RegValue>> values;  // {key, name, value}
  std::vector<std::string> keys;
  std::optional<OsVersionInfo> version;
  bool wow64;
};

TEST(HiveMachine, ReadsTheVersionAndTheViewFromTheSoftwareHive) {
  // windows_11 expects 10.0.22631 although CurrentVersion says "6.3", so the major and minor
  // numbers count over the string. stray_wow6432node has the WOW6432Node key but not the
  // ProgramFilesDir (x86) value of windows_11, and expects false. A missing build, a build of
  // "76x" or a version without a minor part each expect no version at all.
  const SoftwareCase cases[] = {
      {"windows_11",
       {{kCurrentVersion, "CurrentMajorVersionNumber", Dword(10)},
        {kCurrentVersion, "CurrentMinorVersionNumber", Dword(0)},
        {kCurrentVersion, "CurrentVersion", Text("6.3")},
        {kCurrentVersion, "CurrentBuildNumber", Text("22631")},
        {kWindowsCurrentVersion, "ProgramFilesDir (x86)", Text("C:\\Program Files (x86)")}},
       {"SOFTWARE\\WOW6432Node\\Microsoft"},
       OsVersionInfo{10, 0, 22631},
       true},
      {"windows_7_32_bit",
       {{kCurrentVersion, "CurrentVersion", Text("6.1")}, {kCurrentVersion, "CurrentBuildNumber", Text("7601")}},
       {},
       OsVersionInfo{6, 1, 7601},
       false},
      // An installer that wrote WOW6432Node on 32-bit Windows does not make it 64-bit.
      {"stray_wow6432node",
       {{kCurrentVersion, "CurrentVersion", Text("5.1")}, {kCurrentVersion, "CurrentBuildNumber", Text("2600")}},
       {"SOFTWARE\\WOW6432Node\\ODBC"},
       OsVersionInfo{5, 1, 2600},
       false},
      {"no_build_number", {{kCurrentVersion, "CurrentVersion", Text("6.1")}}, {}, std::nullopt, false},
      {"build_number_not_a_number",
       {{kCurrentVersion, "CurrentVersion", Text("6.1")}, {kCurrentVersion, "CurrentBuildNumber", Text("76x")}},
       {},
       std::nullopt,
       false},
      {"version_of_one_number",
       {{kCurrentVersion, "CurrentVersion", Text("6")}, {kCurrentVersion, "CurrentBuildNumber", Text("7601")}},
       {},
       std::nullopt,
       false},
      {"nothing", {}, {}, std::nullopt, false},
  };
  const fs::path dir = TestDir();
  for (const SoftwareCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::RegistryStore store;
    // Created first, so that even the "nothing" case has a SOFTWARE key to become the hive's root.
    store.CreateKey(RegRoot::LocalMachine, "SOFTWARE");
    for (const auto& key : c.keys) store.CreateKey(RegRoot::LocalMachine, key);
    for (const auto& [key, name, value] : c.values) store.SetValue(RegRoot::LocalMachine, key, name, value);
    // One hive file per case, named after it, in the shared folder.
    const std::string hive = (dir / c.name).string();
    std::string error;
    ASSERT_TRUE(WriteHive(store, RegRoot::LocalMachine, "SOFTWARE", hive, error)) << error;
    platform::OfflineWindowsOptions options;
    options.softwareHive = hive;
    const auto offline = platform::LoadWindowsRoot(options);
    ASSERT_TRUE(offline.machine) << offline.error;
    const auto version = offline.machine->QueryOsVersion();
    ASSERT_EQ(version.has_value(), c.version.has_value());
    if (version) {
      EXPECT_EQ(version->major, c.version->major);
      EXPECT_EQ(version->minor, c.version->minor);
      EXPECT_EQ(version->build, c.version->build);
    }
    EXPECT_EQ(offline.machine->IsWow64(), c.wow64);
    // An empty fault means none of the reads above met a damaged record.
    EXPECT_EQ(offline.fault(), "");
  }
}

// Hives hold types beyond the documented ones (private types of drivers,
// or any number in a damaged hive); the raw read gives the number back.
TEST(HiveMachine, ValueTypesOutsideTheKnownOnesReadBack) {
  const fs::path dir = TestDir();
  platform::RegistryStore store;
  // 0x12 lies past the documented types, and the two large numbers use high bits. Copy sets each
  // one as raw bits, so each must read back unchanged with its eight bytes.
  const std::uint32_t types[] = {platform::kRegQword, 0x12, 0x02000001, 0xFFFF0011};
  for (const std::uint32_t type : types) {
    store.SetValue(RegRoot::LocalMachine, "SOFTWARE\\Types", std::to_string(type), {type, {1, 2, 3, 4, 5, 6, 7, 8}});
  }
  std::string error;
  ASSERT_TRUE(WriteHive(store, RegRoot::LocalMachine, "SOFTWARE", (dir / "SOFTWARE").string(), error)) << error;
  platform::OfflineWindowsOptions options;
  options.softwareHive = (dir / "SOFTWARE").string();
  const auto offline = platform::LoadWindowsRoot(options);
  ASSERT_TRUE(offline.machine) << offline.error;
  for (const std::uint32_t type : types) {
    const auto value = offline.machine->QueryValue(RegRoot::LocalMachine, "SOFTWARE\\Types", std::to_string(type));
    ASSERT_TRUE(value.has_value()) << type;
    EXPECT_EQ(value->type, type);
    EXPECT_EQ(value->data, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  }
}

// `length` is nullopt where the probe must not find a file.
struct ProbeCase {
  const char* name;
  std::string probe;
  std::optional<std::uint64_t> length;
};

TEST(HiveMachine, FindsFilesOnTheWindowsDriveOnly) {
  const fs::path dir = TestDir();
  const fs::path root = dir / "root";
  platform::RegistryStore store;
  // SystemRoot places Windows on D:, and the layout's windowsDir matches it, so the files below
  // lie on that drive.
  store.SetValue(RegRoot::LocalMachine, kCurrentVersion, "SystemRoot", Text("D:\\WINNT"));
  WindowsRootLayout layout;
  layout.windowsDir = "D:\\WINNT";
  layout.files = {{"D:\\WINNT\\system32\\msvcrt.dll", "12345"}, {"D:\\Program Files\\x.dll", ""}};
  std::string error;
  ASSERT_TRUE(WriteWindowsRoot(store, layout, root, error)) << error;
  // A link on a mounted disk points into the host, not into that Windows.
  std::ofstream(dir / "outside.dll") << "host";
  // Both links sit inside the root: one is a file link and one a folder link, and each ends at
  // dir/outside.dll, which lies outside the root.
  fs::create_symlink(dir / "outside.dll", MakeHostPath(root, "D:\\WINNT\\system32\\link.dll"));
  fs::create_directory_symlink(dir, MakeHostPath(root, "D:\\WINNT\\linked"));

  // Only the Windows root is given; the other four fields are empty.
  const auto offline = platform::LoadWindowsRoot({root.string(), "", "", "", ""});
  ASSERT_TRUE(offline.machine) << offline.error;
  EXPECT_EQ(offline.machine->WindowsDirectory(), "D:\\WINNT");
  // Other letter case and forward slashes still find the file. Another drive, no drive, ".."
  // climbing out of the root, and either link all give nullopt.
  const ProbeCase cases[] = {
      {"as_laid_down", "D:\\WINNT\\system32\\msvcrt.dll", 5},
      {"other_letter_case", "d:\\winnt\\SYSTEM32\\MSVCRT.DLL", 5},
      {"forward_slashes", "D:/WINNT/system32/msvcrt.dll", 5},
      {"empty_file", "D:\\Program Files\\x.dll", 0},
      {"folder", "D:\\WINNT\\system32", std::nullopt},
      {"other_drive", "C:\\WINNT\\system32\\msvcrt.dll", std::nullopt},
      {"no_drive", "WINNT\\system32\\msvcrt.dll", std::nullopt},
      {"up_and_out", "D:\\WINNT\\..\\..\\outside.dll", std::nullopt},
      {"file_link", "D:\\WINNT\\system32\\link.dll", std::nullopt},
      {"folder_link", "D:\\WINNT\\linked\\outside.dll", std::nullopt},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(offline.machine->FileLength(c.probe), c.length);
    // IsFile must agree with FileLength having a value, so the folder case counts as neither.
    EXPECT_EQ(offline.machine->IsFile(c.probe), c.length.has_value());
  }
}

}  // namespace
}  // namespace runvane::hivetest
