// Helpers of the Windows tests: scratch registry keys, placed in the 64-bit
// or the 32-bit view and deleted afterwards, and what the Wine harness says about the
// prefix the tests run in (RUNVANE_WINE_ARCH, RUNVANE_WINE_VERSION).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::wintest {

using platform::FromWide;
using platform::ToWide;
using platform::UniqueRegKey;

// "win64" (WOW64) or "win32"; a missing variable fails the calling test.
inline std::string PrefixArch() {
  const char* arch = std::getenv("RUNVANE_WINE_ARCH");
  if (arch == nullptr) ADD_FAILURE() << "RUNVANE_WINE_ARCH is not set: run through scripts/wine/run-win-tests.sh";
  return arch != nullptr ? arch : "";
}
inline bool PrefixIsWow64() { return PrefixArch() == "win64"; }

// "5.0.2195" and the like; empty when the harness did not say.
inline std::string PrefixVersion() {
  const char* version = std::getenv("RUNVANE_WINE_VERSION");
  return version != nullptr ? version : "";
}

enum class View { Native, Wow32 };

inline REGSAM ViewFlag(View view) { return view == View::Native ? KEY_WOW64_64KEY : KEY_WOW64_32KEY; }

// Deletes a key with everything below it, within one view.
inline void DeleteTree(HKEY parent, const std::wstring& name, REGSAM view) {
  {
    UniqueRegKey key;
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_ALL_ACCESS | view, key.put()) != ERROR_SUCCESS) return;
    for (;;) {
      wchar_t child[256] = {};
      DWORD chars = 256;
      if (RegEnumKeyExW(key.get(), 0, child, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      DeleteTree(key.get(), std::wstring(child, chars), view);
    }
  }
  UniqueRegKey parentView;
  if (RegOpenKeyExW(parent, L"", 0, KEY_ALL_ACCESS | view, parentView.put()) == ERROR_SUCCESS) {
    RegDeleteKeyW(parentView.get(), name.c_str());
  }
}

// A key name no other run or test uses: the process, the moment and a label
// ("RunvaneTest-42-90125-3-Suite-Test"). Wine hands out the same small
// process ids run after run: the tick count keeps a key of an earlier,
// aborted run from being reused, the counter two keys of one moment apart.
inline std::string UniqueKeyName(std::string_view label) {
  static int counter = 0;
  std::string name = "RunvaneTest-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()) +
                     "-" + std::to_string(++counter) + "-" + std::string(label);
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '-';
  }
  return name;
}

// Deletes SOFTWARE\<name> with everything below it from both roots and both views.
inline void DeleteScratchKey(const std::string& name) {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    for (View view : {View::Native, View::Wow32}) {
      // SOFTWARE itself is opened in the view: below a handle, the view is fixed.
      UniqueRegKey software;
      if (RegOpenKeyExW(root, L"SOFTWARE", 0, KEY_ALL_ACCESS | ViewFlag(view), software.put()) == ERROR_SUCCESS) {
        DeleteTree(software.get(), ToWide(name), ViewFlag(view));
      }
    }
  }
}

// Creates the key at `path` (relative to the root) in one view.
inline UniqueRegKey CreateKey(HKEY root, const std::string& path, View view) {
  UniqueRegKey key;
  const LONG status = RegCreateKeyExW(root, ToWide(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | ViewFlag(view),
                                      nullptr, key.put(), nullptr);
  EXPECT_EQ(status, ERROR_SUCCESS) << "creating " << path;
  return key;
}

// Writes a value with exactly this type and these bytes.
inline void SetRaw(HKEY key, std::wstring_view name, DWORD type, const std::vector<std::uint8_t>& data) {
  const LONG status = RegSetValueExW(key, std::wstring(name).c_str(), 0, type, data.empty() ? nullptr : data.data(),
                                     static_cast<DWORD>(data.size()));
  EXPECT_EQ(status, ERROR_SUCCESS) << "setting value " << FromWide(name).substr(0, 40);
}

// A key named after the test under SOFTWARE of a root, created in the view
// a test asks for and deleted from both roots and views afterwards.
class ScratchKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    keyName_ = UniqueKeyName(std::string(info->test_suite_name()) + "-" + info->name());
  }

  void TearDown() override {
    DeleteScratchKey(keyName_);
    for (const auto& [root, path, view] : extraKeys_) {
      const auto cut = path.rfind(L'\\');
      UniqueRegKey parent;
      if (RegOpenKeyExW(root, path.substr(0, cut).c_str(), 0, KEY_ALL_ACCESS | view, parent.put()) == ERROR_SUCCESS) {
        DeleteTree(parent.get(), path.substr(cut + 1), view);
      }
    }
  }

  // "SOFTWARE\RunvaneTest-42-...-Suite-Test" plus an optional "\sub\path".
  std::string KeyPath(std::string_view sub = {}) const {
    std::string path = "SOFTWARE\\" + keyName_;
    if (!sub.empty()) path += "\\" + std::string(sub);
    return path;
  }
  // The same key as a 32-bit process names its 32-bit copy under WOW64.
  std::string Wow32KeyPath(std::string_view sub = {}) const {
    std::string path = "SOFTWARE\\WOW6432Node\\" + keyName_;
    if (!sub.empty()) path += "\\" + std::string(sub);
    return path;
  }
  const std::string& KeyName() const { return keyName_; }

  // Creates a key outside the scratch key (under a real root such as the
  // Uninstall key); it is deleted after the test.
  UniqueRegKey CreateForeignKey(HKEY root, const std::string& path, View view) {
    extraKeys_.push_back({root, ToWide(path), ViewFlag(view)});
    return CreateKey(root, path, view);
  }

 private:
  struct ForeignKey {
    HKEY root;
    std::wstring path;
    REGSAM view;
  };
  std::string keyName_;
  std::vector<ForeignKey> extraKeys_;
};

}  // namespace runvane::wintest
