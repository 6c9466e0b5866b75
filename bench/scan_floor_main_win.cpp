// runvane-floor.exe WORKLIST: the least registry and file work a scan of
// this machine needs, done once each: every key opened once, each listed
// value read once in one query, each file probed once. WORKLIST comes from
// runvane_scan_worklist on the same machine's description. The benchmark
// compares runvane-scan.exe against this program.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/wide_text_win.h"

namespace {

using runvane::platform::LookUpFunction;
using runvane::platform::ToWide;

BOOL IsWow64() {
  using Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
  const auto fn = LookUpFunction<Fn>(GetModuleHandleW(L"kernel32"), "IsWow64Process");
  BOOL wow64 = FALSE;
  if (fn) fn(GetCurrentProcess(), &wow64);
  return wow64;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  FILE* in = std::fopen(argv[1], "rb");
  if (!in) return 2;
  const REGSAM access = IsWow64() ? (KEY_READ | KEY_WOW64_64KEY) : KEY_READ;
  HKEY key = nullptr;
  std::vector<BYTE> data(4096);
  std::vector<wchar_t> name(16384);
  unsigned long work = 0;
  char line[70000];
  while (std::fgets(line, sizeof line, in)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) continue;
    const char op = text[0];
    const std::string arg = text.size() > 2 ? text.substr(2) : "";
    if (op == 'K') {
      if (key) RegCloseKey(key);
      key = nullptr;
      const HKEY root = arg[0] == '0' ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
      if (RegOpenKeyExW(root, ToWide(arg.substr(2)).c_str(), 0, access, &key) != ERROR_SUCCESS) key = nullptr;
    } else if (op == 'S' && key) {
      for (DWORD i = 0;; ++i, ++work) {
        DWORD chars = 256;
        if (RegEnumKeyExW(key, i, name.data(), &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      }
    } else if (op == 'N' && key) {
      for (DWORD i = 0;; ++i, ++work) {
        DWORD chars = static_cast<DWORD>(name.size());
        if (RegEnumValueW(key, i, name.data(), &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      }
    } else if (op == 'V' && key) {
      DWORD size = static_cast<DWORD>(data.size());
      DWORD type = 0;
      if (RegQueryValueExW(key, ToWide(arg).c_str(), nullptr, &type, data.data(), &size) == ERROR_SUCCESS) ++work;
    } else if (op == 'F') {
      if (GetFileAttributesW(ToWide(arg).c_str()) != INVALID_FILE_ATTRIBUTES) ++work;
    }
  }
  if (key) RegCloseKey(key);
  std::fclose(in);
  std::printf("%lu\n", work);
  return 0;
}
