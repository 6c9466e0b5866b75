// UTF-8 (inside the program) to and from UTF-16 (the W forms of the Win32
// API), and run-time lookup of entry points that old Windows versions lack.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "common/text.h"

namespace runvane::platform {

// "C:\Windows" -> L"C:\Windows"; wchar_t is a UTF-16 code unit on Windows.
inline std::wstring ToWide(std::string_view utf8) {
  const std::u16string text = Utf8ToUtf16(utf8);
  return std::wstring(text.begin(), text.end());
}

inline std::string FromWide(std::wstring_view wide) { return Utf16ToUtf8(std::u16string(wide.begin(), wide.end())); }

// The entry point `name` of `module` as a typed function pointer, or null
// when the module or the function is missing (IsWow64Process on Windows 2000).
template <typename Fn>
Fn LookUpFunction(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  // Through void*: a FARPROC does not convert to another function type directly.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace runvane::platform
