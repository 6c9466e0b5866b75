// The open dialog of the Win32 desktop: GetOpenFileName in the Explorer
// style, several files at once.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commdlg.h>

#include <string>
#include <vector>

#include "desktop/open_dialog_paths.h"
#include "desktop/win32_desktop_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::desktop {
namespace {

using platform::ToWide;

// "Programs\0*.exe;*.dll\0All Files\0*.*\0\0": each name and its patterns,
// the list ended by an empty string.
std::wstring FilterText(const std::vector<OpenFilesSpec::Filter>& filters) {
  std::wstring text;
  for (const auto& f : filters) {
    text += ToWide(f.name) + L'\0' + ToWide(f.patterns) + L'\0';
  }
  text += L'\0';
  return text;
}

}  // namespace

std::vector<std::string> Win32Desktop::ChooseFilesToOpen(const OpenFilesSpec& dialog) {
  // Room for a few hundred names; a choice beyond it ends as a cancel.
  std::wstring buffer(32768, L'\0');
  const std::wstring filter = FilterText(dialog.filters);
  const std::wstring title = ToWide(dialog.title);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner_;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size() - 1);
  ofn.lpstrTitle = title.c_str();
  // The current folder stays where it was: the program opens nothing by a
  // relative path, and a folder left in use could not be removed.
  ofn.Flags =
      OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&ofn)) return {};
  return OpenDialogPaths(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), buffer.size()));
}

}  // namespace runvane::desktop
