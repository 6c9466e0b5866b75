// The machine contract (tests/contract) run against the Win32 machine in
// the Wine prefixes: values written with RegSetValueExW below a scratch key
// of this process (deleted afterwards), real files in a temporary folder,
// environment variables of this process. A process cannot change its own
// rights: the admin state it reports is checked against the token's
// membership in Administrators instead.
#include <windows.h>

#include <map>

#include "live_fixture.h"
#include "machine_contract.h"
#include "platform/win/live_machine.h"
#include "platform/win/unique_handle_win.h"

namespace runvane::contract {
namespace {

using wintest::FromWide;
using wintest::ToWide;

// Only LocalMachine maps to HKEY_LOCAL_MACHINE; every other root is taken as HKEY_CURRENT_USER.
HKEY RootKey(platform::RegRoot root) {
  return root == platform::RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::string TempFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  // GetTempPathW gives the length without the terminator and a path ending in a backslash, so
  // callers append file names directly; on failure the result is an empty string after the
  // recorded failure.
  const DWORD chars = GetTempPathW(MAX_PATH + 1, buffer);
  EXPECT_GT(chars, 0u) << "GetTempPathW failed";
  return FromWide(std::wstring_view(buffer, chars));
}

// Whether this process's token counts as a member of Administrators
// (S-1-5-32-544); empty when the check cannot be made.
std::optional<bool> TokenIsAdministrator() {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID admins = nullptr;
  // The Administrators alias SID is built from two sub-authorities, the builtin domain and the
  // admins alias; the six trailing zeros are unused slots.
  if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                &admins)) {
    return std::nullopt;
  }
  BOOL member = FALSE;
  // A null token makes the check use the calling thread's effective token. The SID is freed before
  // the result is looked at, so neither path leaks it.
  const BOOL checked = CheckTokenMembership(nullptr, admins, &member);
  FreeSid(admins);
  if (!checked) return std::nullopt;
  return member != FALSE;
}

// PROCESSOR_ARCHITECTURE as Windows keeps it for every process ("AMD64"),
// read with the plain registry calls, not through the machine.
std::optional<std::uint16_t> SessionManagerArchitecture() {
  platform::UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment", 0,
                    KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) {
    ADD_FAILURE() << "no session manager environment";
    return std::nullopt;
  }
  wchar_t text[32] = {};
  // One wide character is held back, so the zeroed buffer stays terminated even when the stored
  // text fills it.
  DWORD bytes = sizeof(text) - sizeof(wchar_t);
  DWORD type = REG_NONE;
  const LONG status =
      RegQueryValueExW(key.get(), L"PROCESSOR_ARCHITECTURE", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes);
  if (status != ERROR_SUCCESS || type != REG_SZ) {
    ADD_FAILURE() << "no PROCESSOR_ARCHITECTURE";
    return std::nullopt;
  }
  return MachineOfProcessorArchitecture(FromWide(text));
}

class Win32UnderTest final : public MachineUnderTest {
 public:
  Win32UnderTest() : keyName_(wintest::UniqueKeyName("Contract")) {
    // The folder reuses the key name minus its "RunvaneTest-" prefix, e.g.
    // "RunvaneTest-42-90125-3-Contract" gives "runvane-contract-42-90125-3-Contract\"; the
    // trailing backslash lets MakeFile paths be appended.
    folder_ = TempFolder() + "runvane-contract-" + keyName_.substr(keyName_.find('-') + 1) + "\\";
    EXPECT_TRUE(CreateDirectoryW(ToWide(folder_).c_str(), nullptr)) << folder_;
  }

  ~Win32UnderTest() override {
    wintest::DeleteScratchKey(keyName_);
    // Walking made_ backwards removes files and inner folders before the folders holding them,
    // since RemoveDirectoryW only removes empty folders; the scratch folder itself goes last.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      const std::wstring path = ToWide(it->path);
      it->folder ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str());
    }
    RemoveDirectoryW(ToWide(folder_).c_str());
    for (const auto& [name, value] : savedEnvironment_) {
      // A variable that was absent before the test is deleted again by passing nullptr.
      SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
  }

  const platform::Machine& Machine() const override { return *machine_; }

  std::string ScratchKey() const override { return "SOFTWARE\\" + keyName_; }
  void CreateKey(platform::RegRoot root, const std::string& path) override {
    wintest::CreateKey(RootKey(root), path, wintest::View::Native);
  }
  void SetValue(platform::RegRoot root, const std::string& path, const std::string& name,
                const platform::RegValue& value) override {
    // Creating the path first lets a test set a value under a key it never made; if creation
    // fails, the write is skipped and the failure is already recorded.
    const auto key = wintest::CreateKey(RootKey(root), path, wintest::View::Native);
    if (key) wintest::SetRaw(key.get(), ToWide(name), value.type, value.data);
  }

  std::string ScratchFolder() const override { return folder_; }
  void MakeFile(const std::string& path, std::string_view bytes) override {
    platform::UniqueFileHandle file(
        CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The path is recorded only after CREATE_NEW succeeded, so cleanup never deletes a file that
    // existed before.
    ASSERT_TRUE(file) << "creating " << path;
    made_.push_back({path, false});
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
  }
  void MakeFolder(const std::string& path) override {
    ASSERT_TRUE(CreateDirectoryW(ToWide(path).c_str(), nullptr)) << "creating " << path;
    made_.push_back({path, true});
  }

  void SetEnvironment(const std::string& name, const std::optional<std::string>& value) override {
    const std::wstring wideName = ToWide(name);
    // Only the first change of a name saves its value, so several changes in one test still
    // restore the value from before the test.
    if (savedEnvironment_.count(wideName) == 0) savedEnvironment_[wideName] = Environment(wideName);
    const std::wstring wideValue = ToWide(value.value_or(""));
    // Deleting a variable that does not exist fails, so a failed call is accepted when value is
    // empty.
    ASSERT_TRUE(SetEnvironmentVariableW(wideName.c_str(), value ? wideValue.c_str() : nullptr) || !value)
        << "setting " << name;
  }

  // The requested state is ignored: the token's real membership is reported for the contract to
  // compare.
  std::optional<bool> SetAdmin(std::optional<bool>) override { return TokenIsAdministrator(); }

  std::optional<std::uint16_t> SetNativeMachine(std::optional<std::uint16_t>) override {
    return SessionManagerArchitecture();
  }

 private:
  struct Made {
    std::string path;
    bool folder;
  };

  static std::optional<std::wstring> Environment(const std::wstring& name) {
    std::wstring buffer(32768, L'\0');
    // Clearing the error first separates a missing variable from one set to the empty string,
    // which also returns 0 but leaves ERROR_SUCCESS.
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    // On success the length excludes the terminator, so the string keeps exactly the value's
    // characters.
    buffer.resize(length);
    return buffer;
  }

  std::unique_ptr<platform::Machine> machine_ = platform::CreateLiveMachine();
  std::string keyName_;
  std::string folder_;
  std::vector<Made> made_;
  std::map<std::wstring, std::optional<std::wstring>> savedEnvironment_;
};

const Implementation kWin32{"Win32", [] { return std::make_unique<Win32UnderTest>(); }};

}  // namespace

RUNVANE_INSTANTIATE_MACHINE_CONTRACT(Win32, kWin32);

}  // namespace runvane::contract
