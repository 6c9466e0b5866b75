#include <windows.h>

#include "platform/wide_text_win.h"
#include "sysinfo/privilege.h"

namespace runvane::sysinfo {

std::string GetPrivilegeText() {
  // Looked up at run time: Windows 2000's shell32 exports it only by its
  // ordinal, 680.
  using IsUserAnAdminFn = BOOL(WINAPI*)();
  const HMODULE shell = LoadLibraryW(L"shell32.dll");
  auto fn = platform::LookUpFunction<IsUserAnAdminFn>(shell, "IsUserAnAdmin");
  if (!fn) fn = platform::LookUpFunction<IsUserAnAdminFn>(shell, MAKEINTRESOURCEA(680));
  std::optional<bool> admin;
  if (fn) admin = fn() != FALSE;
  if (shell) FreeLibrary(shell);
  return PrivilegeText(admin);
}

}  // namespace runvane::sysinfo
