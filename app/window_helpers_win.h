// Small window operations of the main window, each on a window handle.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <string>
#include <vector>

namespace runvane {

// The object a window's procedure hands its messages to, kept in the
// window's GWLP_USERDATA; null until it is set.
template <typename Owner>
Owner* WindowOwner(HWND window) {
  return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}
template <typename Owner>
void SetWindowOwner(HWND window, Owner* owner) {
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
}

// Moves the window to the middle of the screen, keeping its size.
void CentreWindow(HWND window);

// Sets the big and small icons from the icon resource `name` of this
// program; with `alsoOwner`, on the top-level owner too (the task bar's).
void SetWindowIcon(HWND window, const wchar_t* name, bool alsoOwner);

// Makes the window layered with a constant alpha (245 is about 96 per cent
// opaque). SetLayeredWindowAttributes is looked up at run time.
void SetTranslucency(HWND window, BYTE alpha);

// Files dropped from Explorer reach the window as WM_DROPFILES, also when
// it runs elevated and Explorer does not (the filter is opened where
// Windows has one, from Windows 7 on).
void AcceptDroppedFiles(HWND window);

// The paths of a WM_DROPFILES message (UTF-8); the drop is finished, its
// memory freed, whatever happens.
std::vector<std::string> TakeDroppedPaths(HDROP drop);

// The system hand cursor, at once.
void ShowHandCursor();

}  // namespace runvane
