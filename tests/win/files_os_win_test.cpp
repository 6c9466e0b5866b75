// Folders, the system folder redirection, the WOW64 answer, the version and
// the collation of the live machine, against the prefix the Wine harness
// prepared. Plain file probes are the machine contract's (tests/contract).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/collation.h"
#include "common/text.h"
#include "live_fixture.h"
#include "platform/architecture.h"
#include "platform/os_version.h"
#include "platform/paths.h"
#include "platform/win/live_machine.h"

namespace runvane::wintest {
namespace {

using platform::FileExists;
using platform::FsoFileExists;
using platform::UniqueFileHandle;

// Creates (or truncates) a file with the given content; false on failure.
bool WriteFile(const std::string& path, std::string_view content) {
  UniqueFileHandle file(
      CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return ::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
         written == content.size();
}

// Files made by one test, deleted when it ends.
class LiveFilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& path : made_) DeleteFileW(ToWide(path).c_str());
  }
  void Make(const std::string& path, std::string_view content = {}) {
    ASSERT_TRUE(WriteFile(path, content)) << path;
    made_.push_back(path);
  }
  std::string Unique(std::string_view stem) const {
    return "runvane-" + std::string(stem) + "-" + std::to_string(GetCurrentProcessId()) + ".dll";
  }

  std::unique_ptr<platform::Machine> machine_ = platform::CreateLiveMachine();
  std::vector<std::string> made_;
};

TEST(LiveOs, IsWow64MatchesThePrefix) {
  const auto m = platform::CreateLiveMachine();
  EXPECT_EQ(m->IsWow64(), PrefixIsWow64()) << "prefix " << PrefixArch();
}

// Wine has IsWow64Process2 and no ARM64: the native machine is the
// prefix's, and the architecture reads as WOW64 alone made it read.
TEST(LiveOs, TheNativeMachineIsThePrefixes) {
  const auto m = platform::CreateLiveMachine();
  EXPECT_EQ(m->NativeMachine(), PrefixIsWow64() ? platform::kMachineX64 : platform::kMachineX86)
      << "prefix " << PrefixArch();
  EXPECT_EQ(platform::GetWindowsArchitecture(*m),
            PrefixIsWow64() ? platform::WindowsArchitecture::X64 : platform::WindowsArchitecture::X86);
}

TEST(LiveOs, VersionMatchesThePrefix) {
  const auto m = platform::CreateLiveMachine();
  const std::string expected = PrefixVersion();
  ASSERT_FALSE(expected.empty()) << "RUNVANE_WINE_VERSION is not set: run through scripts/wine/run-win-tests.sh";
  ASSERT_TRUE(m->QueryOsVersion().has_value());
  EXPECT_EQ(platform::GetOsVersionString(*m), expected);
  if (expected == "5.0.2195") {
    EXPECT_TRUE(platform::IsWin2000(*m));
    EXPECT_FALSE(platform::IsVistaOrLater(*m));
  }
  if (expected == "5.1.2600") {
    EXPECT_TRUE(platform::IsWinXp(*m));
  }
}

TEST_F(LiveFilesTest, WindowsAndShellFolders) {
  const auto& m = *machine_;
  const std::string windows = platform::GetWindowsDir(m);
  EXPECT_TRUE(EqualsNoCase(windows, "C:\\windows\\")) << windows;
  EXPECT_TRUE(EqualsNoCase(platform::GetSystemDir(m), windows + "system32\\")) << platform::GetSystemDir(m);
  EXPECT_TRUE(EqualsNoCase(platform::GetNativeSystemDir(m), windows + (PrefixIsWow64() ? "SysNative\\" : "System32\\")))
      << platform::GetNativeSystemDir(m);
  // The desktop is the Desktop folder of the user's profile, which Wine
  // keeps in C:\users\<user> and names in %USERPROFILE% (wine-notes.md).
  const char* profile = std::getenv("USERPROFILE");
  ASSERT_NE(profile, nullptr);
  EXPECT_THAT(ToLower(profile), ::testing::StartsWith("c:\\users\\"));
  const std::string desktop = platform::GetDesktopDir(m);
  EXPECT_TRUE(EqualsNoCase(desktop, std::string(profile) + "\\Desktop\\")) << desktop << " in " << profile;
}

// Under WOW64 System32 names SysWOW64 for this 32-bit process and SysNative
// names the real System32; a 32-bit Windows has System32 only.
TEST_F(LiveFilesTest, SystemFolderRedirection) {
  const auto& m = *machine_;
  const std::string windows = platform::GetWindowsDir(m);
  const std::string native = platform::GetNativeSystemDir(m);
  const std::string name64 = Unique("native");
  ASSERT_NO_FATAL_FAILURE(Make(native + name64));
  EXPECT_TRUE(FsoFileExists(m, native + name64));
  if (PrefixIsWow64()) {
    const std::string name32 = Unique("wow");
    ASSERT_NO_FATAL_FAILURE(Make(windows + "SysWOW64\\" + name32));
    EXPECT_FALSE(FsoFileExists(m, windows + "System32\\" + name64));
    EXPECT_TRUE(FsoFileExists(m, windows + "System32\\" + name32));
    EXPECT_TRUE(FileExists(m, windows + "SysWOW64\\" + name32));
    EXPECT_FALSE(FsoFileExists(m, native + name32));
  } else {
    EXPECT_TRUE(FsoFileExists(m, windows + "System32\\" + name64));
    EXPECT_FALSE(FsoFileExists(m, windows + "SysWOW64\\" + name64));
    EXPECT_FALSE(FsoFileExists(m, windows + "SysNative\\" + name64));
  }
}

// The host sorts snapshot scans with CompareLikeWindows; it has to agree
// with the live CompareStringW on the kind of lines the detectors produce.
TEST(LiveCollation, AgreesWithTheHostOrder) {
  const auto m = platform::CreateLiveMachine();
  const std::vector<std::string> texts = {
      ".NET Framework 4.8",
      ".NET Framework  Tools",
      ".NET Runtime 8.0.1 (x86)",
      "ASP.NET Core 6.0.25",
      "asp.net core 6.0.25",
      "dotnet-core-uninstall",
      "dotnetcore",
      "co-op",
      "coop",
      "Co-op",
      "MSXML 4.0 SP3",
      "Microsoft Visual C++ 2005",
      "1 digit first",
      "_underscore",
      "(paren)",
      "zeta",
      "Ärger",
      "Zulu",
      "a'b",
      "ab",
      "x64",
      "X86",
      "",
      "10.0",
      "9.0",
      "~tilde",
      "+plus",
      "<less",
  };
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& a : texts) {
    for (const auto& b : texts) {
      EXPECT_EQ(sign(m->CompareText(a, b)), sign(CompareLikeWindows(a, b))) << '"' << a << "\" vs \"" << b << '"';
    }
  }
}

}  // namespace
}  // namespace runvane::wintest
