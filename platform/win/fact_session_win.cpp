#include <windows.h>

#include "platform/win/fact_readers_win.h"
#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::platform {
namespace {

std::optional<bool> QueryIsUserAnAdmin() {
  // Looked up at run time: Windows 2000's shell32 exports it only by its
  // ordinal, 680.
  using IsUserAnAdminFn = BOOL(WINAPI*)();
  const UniqueModule shell(LoadLibraryW(L"shell32.dll"));
  auto fn = LookUpFunction<IsUserAnAdminFn>(shell.get(), "IsUserAnAdmin");
  if (!fn) fn = LookUpFunction<IsUserAnAdminFn>(shell.get(), MAKEINTRESOURCEA(680));
  if (!fn) return std::nullopt;
  return fn() != FALSE;
}

std::optional<std::string> Environment(const wchar_t* name) {
  // 32767 characters is the longest value an environment variable can hold.
  std::wstring buffer(32768, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return std::nullopt;
  buffer.resize(length);
  return FromWide(buffer);
}

}  // namespace

SessionFacts ReadSessionFacts() {
  SessionFacts facts;
  facts.isUserAnAdmin = QueryIsUserAnAdmin();
  facts.computerName = Environment(L"COMPUTERNAME");
  facts.userName = Environment(L"USERNAME");
  return facts;
}

}  // namespace runvane::platform
