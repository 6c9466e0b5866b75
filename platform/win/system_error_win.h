// The system's own description of a Win32 error code, as Windows words it
// in the user's language, without the trailing line break: 5 -> "Access is
// denied." Inline: both the core's file calls and the desktop use it.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win/wide_text_win.h"

namespace runvane::platform {

inline std::string SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  return FromWide(text);
}

}  // namespace runvane::platform
