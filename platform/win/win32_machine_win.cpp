// The live machine: the registry, version, folders and files of the Windows
// this 32-bit process runs on, read through the W forms of the API.
//
// Windows 2000 is the oldest target, so every function it lacks
// (IsWow64Process, IsWow64Process2, RtlGetVersion on some builds, SHGetFolderPathW outside
// shfolder.dll, GetTickCount64, GetPerformanceInfo) is looked up at run time
// and its absence is a plain failure.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/collation.h"
#include "platform/win/fact_readers_win.h"
#include "platform/win/live_machine.h"
#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::platform {
namespace {

// The longest value name the registry allows is 16383 characters; the buffer
// holds that and its NUL. A 256-character buffer would end the listing at
// the first longer name and lose every value after it.
constexpr DWORD kValueNameChars = 16384;
// Key names are at most 255 characters.
constexpr DWORD kKeyNameChars = 256;

HKEY RootKey(RegRoot root) { return root == RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// "SOFTWARE\Microsoft\NET Framework Setup\NDP\v4\Full\" names the same key
// without its trailing backslash.
std::wstring KeyPath(std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return ToWide(path);
}

bool QueryIsWow64() {
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
  const auto isWow64Process = LookUpFunction<IsWow64ProcessFn>(GetModuleHandleW(L"kernel32"), "IsWow64Process");
  if (isWow64Process == nullptr) return false;
  BOOL wow64 = FALSE;
  if (!isWow64Process(GetCurrentProcess(), &wow64)) return false;
  return wow64 != FALSE;
}

// Windows 10 1511 and later name the machine they run on: 0xAA64 on ARM64,
// where IsWow64Process answers true as it does on x64.
std::optional<std::uint16_t> QueryNativeMachine() {
  using IsWow64Process2Fn = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
  const auto isWow64Process2 = LookUpFunction<IsWow64Process2Fn>(GetModuleHandleW(L"kernel32"), "IsWow64Process2");
  if (isWow64Process2 == nullptr) return std::nullopt;
  USHORT processMachine = 0;
  USHORT nativeMachine = 0;
  if (!isWow64Process2(GetCurrentProcess(), &processMachine, &nativeMachine) || nativeMachine == 0) {
    return std::nullopt;
  }
  return nativeMachine;
}

// The 64-bit view rule: under WOW64 a native path names the 64-bit entries;
// the 32-bit ones are reached by naming WOW6432Node in the path. Without
// WOW64 there is only one view and no view flag is passed.
UniqueRegKey OpenKeyForRead(bool wow64, RegRoot root, std::string_view path) {
  const REGSAM access = wow64 ? (KEY_READ | KEY_WOW64_64KEY) : KEY_READ;
  UniqueRegKey key;
  if (RegOpenKeyExW(RootKey(root), KeyPath(path).c_str(), 0, access, key.put()) != ERROR_SUCCESS) key.release();
  return key;
}

std::optional<RegValue> ReadValue(HKEY key, std::string_view name) {
  const std::wstring valueName = ToWide(name);
  // Most values fit the first buffer, so one query usually does; a longer
  // one, or one that grew meanwhile, is asked again at the size the last
  // answer gave.
  std::vector<std::uint8_t> data(256);
  for (int attempt = 0; attempt < 3; ++attempt) {
    DWORD type = REG_NONE;
    DWORD got = static_cast<DWORD>(data.size());
    const LONG status = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, data.data(), &got);
    if (status == ERROR_SUCCESS && got <= data.size()) {
      data.resize(got);
      return RegValue{type, std::move(data)};
    }
    // A failed data query leaves the buffer undefined: nothing is read.
    if (status != ERROR_MORE_DATA || got <= data.size()) break;
    data.assign(got, 0);
  }
  return std::nullopt;
}

std::vector<std::string> ListSubKeys(HKEY key) {
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[kKeyNameChars] = {};
    DWORD chars = kKeyNameChars;
    if (RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(FromWide(std::wstring_view(name, chars)));
  }
  return names;
}

std::vector<std::string> ListValueNames(HKEY key) {
  std::vector<std::string> names;
  std::vector<wchar_t> name(kValueNameChars);
  for (DWORD index = 0;; ++index) {
    DWORD chars = kValueNameChars;  // in and out: reset before each call
    if (RegEnumValueW(key, index, name.data(), &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (chars > 0) names.push_back(FromWide(std::wstring_view(name.data(), chars)));
  }
  return names;
}

class Win32KeyReader final : public RegKeyReader {
 public:
  explicit Win32KeyReader(UniqueRegKey key) : key_(std::move(key)) {}
  std::optional<RegValue> QueryValue(std::string_view name) const override { return ReadValue(key_.get(), name); }
  std::vector<std::string> SubKeyNames() const override { return ListSubKeys(key_.get()); }
  std::vector<std::string> ValueNames() const override { return ListValueNames(key_.get()); }

 private:
  UniqueRegKey key_;
};

class Win32Machine final : public Machine {
 public:
  std::optional<RegValue> QueryValue(RegRoot root, std::string_view path, std::string_view name) const override {
    const UniqueRegKey key = OpenKeyForRead(wow64_, root, path);
    if (!key) return std::nullopt;
    return ReadValue(key.get(), name);
  }

  std::vector<std::string> SubKeyNames(RegRoot root, std::string_view path) const override {
    const UniqueRegKey key = OpenKeyForRead(wow64_, root, path);
    if (!key) return {};
    return ListSubKeys(key.get());
  }

  std::vector<std::string> ValueNames(RegRoot root, std::string_view path) const override {
    const UniqueRegKey key = OpenKeyForRead(wow64_, root, path);
    if (!key) return {};
    return ListValueNames(key.get());
  }

  std::unique_ptr<RegKeyReader> OpenKey(RegRoot root, std::string_view path) const override {
    UniqueRegKey key = OpenKeyForRead(wow64_, root, path);
    if (!key) return nullptr;
    return std::make_unique<Win32KeyReader>(std::move(key));
  }

  bool IsWow64() const override { return wow64_; }
  std::optional<std::uint16_t> NativeMachine() const override { return nativeMachine_; }

  std::optional<OsVersionInfo> QueryOsVersion() const override {
    // RtlGetVersion reports the real version; GetVersionEx may be told a
    // compatibility version instead.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto rtlGetVersion = LookUpFunction<RtlGetVersionFn>(GetModuleHandleW(L"ntdll"), "RtlGetVersion");
    if (rtlGetVersion == nullptr) return std::nullopt;
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    if (rtlGetVersion(&info) != 0) return std::nullopt;
    return OsVersionInfo{info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
  }

  std::string WindowsDirectory() const override {
    wchar_t buffer[MAX_PATH] = {};
    const UINT chars = GetWindowsDirectoryW(buffer, MAX_PATH);
    if (chars == 0 || chars >= MAX_PATH) return {};
    return FromWide(std::wstring_view(buffer, chars));
  }

  std::optional<std::string> ShellFolderPath(ShellFolder folder) const override {
    // shfolder.dll carries SHGetFolderPathW on every Windows from 2000 on.
    using SHGetFolderPathFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    const UniqueModule shfolder(LoadLibraryW(L"shfolder.dll"));
    const auto getFolderPath = LookUpFunction<SHGetFolderPathFn>(shfolder.get(), "SHGetFolderPathW");
    if (getFolderPath == nullptr) return std::nullopt;
    constexpr int kCsidlDesktop = 0x0000;
    constexpr int kCsidlSystem = 0x0025;
    constexpr DWORD kTypeCurrent = 0;  // SHGFP_TYPE_CURRENT
    wchar_t buffer[MAX_PATH] = {};
    const int csidl = folder == ShellFolder::Desktop ? kCsidlDesktop : kCsidlSystem;
    if (FAILED(getFolderPath(nullptr, csidl, nullptr, kTypeCurrent, buffer))) return std::nullopt;
    buffer[MAX_PATH - 1] = L'\0';
    return FromWide(buffer);
  }

  std::optional<std::uint64_t> FileLength(std::string_view path) const override {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }

  bool IsFile(std::string_view path) const override {
    const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  int CompareText(std::string_view a, std::string_view b) const override {
    const std::wstring wa = ToWide(a);
    const std::wstring wb = ToWide(b);
    const int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wa.data(), static_cast<int>(wa.size()),
                                     wb.data(), static_cast<int>(wb.size()));
    if (order == CSTR_LESS_THAN) return -1;
    if (order == CSTR_EQUAL) return 0;
    if (order == CSTR_GREATER_THAN) return 1;
    // The call failed (0): keep the lists sorted by the same order anyway.
    return CompareLikeWindows(a, b);
  }

  SessionFacts Session() const override { return ReadSessionFacts(); }
  HardwareFacts Hardware() const override { return ReadHardwareFacts(); }
  OsFacts Os() const override { return ReadOsFacts(); }
  LocaleFacts Locale() const override { return ReadLocaleFacts(); }
  ClockFacts Clock() const override { return ReadClockFacts(); }
  WmiRows<BaseBoardRow> BaseBoards(const WmiItemHook& afterEachItem) const override {
    return ReadBaseBoards(afterEachItem);
  }
  WmiRows<EnclosureRow> Enclosures(const WmiItemHook& afterEachItem) const override {
    return ReadEnclosures(afterEachItem);
  }
  std::optional<std::uint64_t> CompressedFileSize(std::string_view path) const override {
    return MeasureCompressedFileSize(path);
  }
  WmiRows<AdapterConfigRow> NetworkAdapters(const WmiItemHook& afterEachItem) const override {
    return ReadNetworkAdapters(afterEachItem);
  }
  IpHelperAdapters IpHelperAdapterList() const override { return ReadIpHelperAdapters(); }
  ShareRecords Shares(const WmiItemHook& afterEachShare) const override { return ReadShares(afterEachShare); }

 private:
  // A process does not change its bitness: asked once, not before each read.
  const bool wow64_ = QueryIsWow64();
  const std::optional<std::uint16_t> nativeMachine_ = QueryNativeMachine();
};

}  // namespace

std::unique_ptr<Machine> CreateLiveMachine() { return std::make_unique<Win32Machine>(); }

}  // namespace runvane::platform
