// The snapshot machine: the 32-bit file view, and loading a machine folder.
#include "platform/snapshot/snapshot_machine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/snapshot/registry_store.h"
#include "tests/support/test_files.h"

namespace runvane::platform {
namespace {

// The same machine answers each case under the WOW64 flag that case sets. With WOW64 on, System32
// resolves to SysWOW64 and SysNative resolves to the real System32. With it off, neither happens,
// and SysNative is just a folder that holds nothing.
TEST(SnapshotFiles, A32BitProcessSeesRedirectedSystemFolders) {
  SnapshotMachine m;
  m.SetWindowsDirectory("C:\\Windows");
  // The folder names here are stored in a different case from the ones the cases ask for, so every
  // match below also shows that paths compare without regard to case.
  m.AddFile("C:\\WINDOWS\\system32\\only64.dll");
  m.AddFile("C:\\Windows\\SysWOW64\\only32.dll");
  // This file makes D:\Data\Folder exist only as its parent. The cases show that neither the bare
  // folder path nor the same path with a trailing backslash counts as a file.
  m.AddFile("D:\\Data\\Folder\\file.txt");

  // Each case holds the WOW64 view to set, the path to ask about and whether a file should be
  // found there.
  struct Case {
    bool wow64;
    const char* path;
    bool exists;
  };
  const Case cases[] = {
      {true, "C:\\Windows\\System32\\only32.dll", true},  // System32 names SysWOW64
      {true, "C:\\Windows\\System32\\only64.dll", false},
      {true, "C:\\Windows\\SysNative\\only64.dll", true},  // SysNative names the real System32
      {true, "c:\\windows\\sysnative\\ONLY64.DLL", true},
      {true, "C:\\Windows\\SysWOW64\\only32.dll", true},
      {false, "C:\\Windows\\System32\\only64.dll", true},  // 32-bit Windows: no redirection
      {false, "C:\\Windows\\SysNative\\only64.dll", false},
      {false, "D:\\Data\\Folder\\file.txt", true},
      {false, "D:\\Data\\Folder", false},  // a folder is not a file
      {false, "D:\\Data\\Folder\\", false},
      {false, "D:\\Data\\Missing\\file.txt", false},
  };
  // Every case sets the flag before asking, so no case inherits the previous case's view. The
  // order of the table therefore does not matter.
  for (const auto& c : cases) {
    m.SetWow64(c.wow64);
    // FsoFileExists and FileExists must agree on every case. Both have to apply the same
    // redirection and the same rule that a folder is not a file.
    EXPECT_EQ(FsoFileExists(m, c.path), c.exists) << c.path << " wow64=" << c.wow64;
    EXPECT_EQ(FileExists(m, c.path), c.exists) << c.path << " wow64=" << c.wow64;
  }
}

// Forty values under one key, then one replace and one delete, each reached through a different
// spelling of the key and the value name. The listing must still follow insertion order, minus the
// deleted name.
TEST(RegistryStore, AKeyWithManyValuesFindsThemByAnyCaseAndKeepsTheirOrder) {
  RegistryStore store;
  // Each value is a four-byte little-endian DWORD, so these bytes hold 1 and 2.
  const RegValue one{kRegDword, {1, 0, 0, 0}};
  const RegValue two{kRegDword, {2, 0, 0, 0}};
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {  // past the count at which the store indexes the names
    names.push_back("Value" + std::to_string(i));
    store.SetValue(RegRoot::LocalMachine, "SOFTWARE\\Shared", names.back(), one);
  }
  // Only the data changes. The expected list still holds "Value7" at position 7, so both the
  // original spelling and the original position survive.
  store.SetValue(RegRoot::LocalMachine, "software\\shared", "VALUE7", two);  // replaces in place
  store.DeleteValue(RegRoot::LocalMachine, "SOFTWARE\\Shared", "value3");
  // Removing index 3 from the expected list mirrors the delete: 39 names remain, Value0..Value2
  // followed by Value4..Value39.
  names.erase(names.begin() + 3);
  EXPECT_EQ(store.ValueNames(RegRoot::LocalMachine, "SOFTWARE\\Shared"), names);
  // "value7" must return the replaced data. "VALUE39", the last value added, must still return the
  // original data.
  EXPECT_EQ(store.Value(RegRoot::LocalMachine, "SOFTWARE\\Shared", "value7")->data, two.data);
  EXPECT_EQ(store.Value(RegRoot::LocalMachine, "SOFTWARE\\Shared", "VALUE39")->data, one.data);
  // The deleted value stays gone even when asked for under its original spelling.
  EXPECT_FALSE(store.Value(RegRoot::LocalMachine, "SOFTWARE\\Shared", "Value3").has_value());
}

// Each key is written under one spelling and read under another: "SOFTWARE" becomes "software" and
// value "v" becomes "V". The key is then deleted through a third spelling. SOFTWARE ends up empty
// only if every lookup and every delete matched regardless of case.
TEST(RegistryStore, KeysAreFoundAndDeletedByAnyCase) {
  // Names past several 8-byte lanes, every letter and its neighbours in
  // ASCII, and non-ASCII letters whose lower case is non-ASCII.
  const std::pair<const char*, const char*> names[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
      {"@[`{Key}", "@[`{kEY}"},
      {"{4C9F2A1B-77E3-4D0A-9B1C-2E5F6A7B8C9D}", "{4c9f2a1b-77e3-4d0a-9b1c-2e5f6a7b8c9d}"},
      {"\xC3\x84RGER-Schl\xC3\x9C"
       "ssel",
       "\xC3\xA4rger-schl\xC3\xBC"
       "ssel"},
  };
  RegistryStore store;
  for (const auto& [written, asked] : names) {
    // The key does not exist before this call, so SetValue has to create it. Otherwise the lookup
    // on the next line finds nothing.
    store.SetValue(RegRoot::LocalMachine, std::string("SOFTWARE\\") + written, "v", {kRegDword, {1, 0, 0, 0}});
    EXPECT_TRUE(store.Value(RegRoot::LocalMachine, std::string("software\\") + asked, "V").has_value()) << asked;
  }
  // Each delete uses the lowered spelling after "Software\\", never the written one.
  for (const auto& entry : names) store.DeleteKey(RegRoot::LocalMachine, std::string("Software\\") + entry.second);
  // This list is empty only if every one of the four deletes found its key.
  EXPECT_TRUE(store.SubKeyNames(RegRoot::LocalMachine, "SOFTWARE").empty());
}

// The order compares lowered names. '_' (0x5F) sorts before 'a' (0x61), although it would sort
// after 'Z' in a raw comparison. "Alpha" sorts before "alpha2" because it is a shorter prefix. The
// non-ASCII name, whose first UTF-8 byte is 0xC3, sorts after every ASCII name.
TEST(RegistryStore, SubkeysListInCaseInsensitiveNameOrder) {
  RegistryStore store;
  for (const char* name : {"beta", "Alpha", "\xC3\x84rger", "alpha2", "Zulu", "_under"}) {
    // The keys are created under "Software" and listed through "SOFTWARE", so the parent lookup is
    // also case-insensitive.
    store.CreateKey(RegRoot::CurrentUser, std::string("Software\\") + name);
  }
  EXPECT_EQ(store.SubKeyNames(RegRoot::CurrentUser, "SOFTWARE"),
            (std::vector<std::string>{"_under", "Alpha", "alpha2", "beta", "Zulu", "\xC3\x84rger"}));
}

// Each test gets an empty folder of its own, which is removed afterwards. Tests rewrite
// machine.ini in place to try several variants in one folder.
class SnapshotFolder : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = runvane::testing::FreshTestFolder(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The temporary stream is opened, written and closed within one statement, so the file is
  // complete before LoadSnapshot reads it. Rewriting a name truncates the old file. Binary mode
  // keeps each "\n" a bare LF.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  std::filesystem::path dir_;
};

// a.reg must be applied before B.reg: v ends as "second" from B.reg, and w, which only a.reg sets,
// survives. In raw byte order 'B' (0x42) would come before 'a' (0x61), so the name order is
// case-insensitive. notes.txt does not stop the load.
TEST_F(SnapshotFolder, LoadsIniAndAppliesRegFilesInNameOrder) {
  // The ';' line is a comment. windows_dir is written without a trailing backslash, and [files]
  // lists bare paths, one per line.
  Write("machine.ini",
        "; a test machine\n[windows]\nversion = 6.1.7601\nwow64 = 0\nwindows_dir = C:\\WINNT\n"
        "[files]\nC:\\WINNT\\System32\\msvcrt.dll\n");
  Write("B.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\T]\n\"v\"=\"second\"\n");
  Write("a.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\T]\n\"v\"=\"first\"\n\"w\"=\"kept\"\n");
  Write("notes.txt", "not read");
  SnapshotMachine m;
  const auto result = LoadSnapshot(dir_.string(), m);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(RegReadString(m, RegRoot::LocalMachine, "SOFTWARE\\T", "v"), "second");
  EXPECT_EQ(RegReadString(m, RegRoot::LocalMachine, "SOFTWARE\\T", "w"), "kept");
  EXPECT_FALSE(m.IsWow64());
  // The loader adds a trailing backslash to windows_dir, and the native system folder is that
  // directory plus "System32\\".
  EXPECT_EQ(GetWindowsDir(m), "C:\\WINNT\\");
  EXPECT_EQ(GetNativeSystemDir(m), "C:\\WINNT\\System32\\");
  // The file listed under [files] is found by a path in a different case.
  EXPECT_TRUE(FsoFileExists(m, "C:\\WINNT\\system32\\MSVCRT.dll"));
  ASSERT_TRUE(m.QueryOsVersion().has_value());
  // The build is the third part of version, so 6.1.7601 gives 7601.
  EXPECT_EQ(m.QueryOsVersion()->build, 7601u);
}

// Keys in [session] fill the session facts. An unknown key such as newer_key is accepted, and a
// key that is left out stays nullopt.
TEST_F(SnapshotFolder, FactSectionsFillTheirFamilyAndIgnoreUnknownKeys) {
  Write("machine.ini", "[windows]\nversion = 10.0.19045\n[session]\nadmin = 1\ncomputer_name = PC-7\nnewer_key = x\n");
  SnapshotMachine m;
  const auto result = LoadSnapshot(dir_.string(), m);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(m.Session().isUserAnAdmin, true);
  EXPECT_EQ(m.Session().computerName, "PC-7");
  EXPECT_EQ(m.Session().userName, std::nullopt) << "left out: as the unset variable";

  // Without a [session] section, admin also stays nullopt rather than false.
  Write("machine.ini", "[windows]\nversion = 10.0.19045\n");
  SnapshotMachine bare;
  ASSERT_TRUE(LoadSnapshot(dir_.string(), bare).ok);
  EXPECT_EQ(bare.Session().isUserAnAdmin, std::nullopt) << "no section: as the failed call";
}

// 1252 applies when ansi_code_page is absent. A file holding only ansi_code_page, with no version
// line, still loads.
TEST_F(SnapshotFolder, TheAnsiCodePageIs1252UnlessTheIniNamesAnother) {
  Write("machine.ini", "[windows]\nversion = 10.0.19045\n");
  SnapshotMachine western;
  ASSERT_TRUE(LoadSnapshot(dir_.string(), western).ok);
  EXPECT_EQ(western.AnsiCodePage(), 1252u);

  Write("machine.ini", "[windows]\nansi_code_page = 65001\n");
  SnapshotMachine utf8;
  ASSERT_TRUE(LoadSnapshot(dir_.string(), utf8).ok);
  EXPECT_EQ(utf8.AnsiCodePage(), 65001u);

  Write("machine.ini", "[windows]\nversion = 10.0.19045\nansi_code_page = 437\n");
  SnapshotMachine dos;
  const auto result = LoadSnapshot(dir_.string(), dos);
  EXPECT_NE(result.error.find("machine.ini:3: ansi_code_page must be 1252 or 65001"), std::string::npos)
      << result.error;
}

// Names are matched regardless of case, and a hexadecimal number after "0x" also counts. 0x0200
// has no name and is kept as the number itself.
TEST_F(SnapshotFolder, TheNativeMachineByNameOrNumber) {
  const struct {
    // An empty line leaves native_machine out, so NativeMachine stays nullopt.
    const char* line;  // "" : no native_machine line
    std::optional<std::uint16_t> want;
  } cases[] = {
      {"", std::nullopt},
      {"native_machine = arm64\n", kMachineArm64},
      {"native_machine = ARM64\n", kMachineArm64},
      {"native_machine = x64\n", kMachineX64},
      {"native_machine = x86\n", kMachineX86},
      {"native_machine = 0xAA64\n", kMachineArm64},
      {"native_machine = 0x0200\n", std::uint16_t{0x0200}},
  };
  for (const auto& c : cases) {
    Write("machine.ini", std::string("[windows]\nwow64 = 1\n") + c.line);
    SnapshotMachine m;
    const auto result = LoadSnapshot(dir_.string(), m);
    ASSERT_TRUE(result.ok) << c.line << result.error;
    EXPECT_EQ(m.NativeMachine(), c.want) << c.line;
  }
  // Rejected: an unknown name, "0x" with no digits, a value above 16 bits, trailing junk, zero, a
  // decimal number even though 43620 equals 0xAA64, and an empty value.
  for (const char* bad : {"amd64", "0x", "0x10000", "0xAA64z", "0x0", "43620", ""}) {
    Write("machine.ini", std::string("[windows]\nwow64 = 1\nnative_machine = ") + bad + "\n");
    SnapshotMachine m;
    const auto result = LoadSnapshot(dir_.string(), m);
    EXPECT_NE(result.error.find("machine.ini:3: native_machine must be x86, x64, arm64 or a number like 0xAA64"),
              std::string::npos)
        << bad << ": " << result.error;
  }
}

// One machine is reused across failing loads. Each error must name the missing folder or the file
// at fault, with the line number where there is one.
TEST_F(SnapshotFolder, FaultsNameTheFileAndLine) {
  SnapshotMachine m;
  auto result = LoadSnapshot((dir_ / "absent").string(), m);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("absent"), std::string::npos);

  // At this point the fresh folder is still empty, so the missing file is machine.ini itself.
  result = LoadSnapshot(dir_.string(), m);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("machine.ini"), std::string::npos);

  Write("machine.ini", "[windows]\nversion = ten\n");
  result = LoadSnapshot(dir_.string(), m);
  EXPECT_NE(result.error.find("machine.ini:2:"), std::string::npos) << result.error;

  Write("machine.ini", "[windows]\nversion = 10.0.19045\n[session]\nadmin = yes\n");
  result = LoadSnapshot(dir_.string(), m);
  EXPECT_NE(result.error.find("machine.ini:4: admin must be 0 or 1"), std::string::npos) << result.error;

  // A misspelt section name is an error, not something skipped.
  Write("machine.ini", "[windows]\nversion = 10.0.19045\n[sesion]\n");
  result = LoadSnapshot(dir_.string(), m);
  EXPECT_NE(result.error.find("machine.ini:3: unknown section [sesion]"), std::string::npos) << result.error;

  Write("machine.ini", "[windows]\nversion = 10.0.19045\n");
  Write("bad.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"x\"=dword:nope\n");
  result = LoadSnapshot(dir_.string(), m);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("bad.reg:3:"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace runvane::platform
