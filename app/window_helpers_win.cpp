/*
 * Win32 helpers for the main window: centring it, setting its icons, making it translucent, and
 * taking files dropped on it. Functions that older user32 versions lack are looked up at run time.
 * When a function is absent, that step is skipped and the window works without it.
 */
#include "app/window_helpers_win.h"

#include "platform/win/wide_text_win.h"

namespace runvane {

void CentreWindow(HWND window) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // The window is centred on the primary screen. For example, a 400-pixel-wide window on a
  // 1024-pixel screen is placed at x 312.
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetWindowIcon(HWND window, const wchar_t* name, bool alsoOwner) {
  HWND top = window;
  if (alsoOwner) {
    // This climbs the owner chain until GetWindow returns null, so top ends at the topmost owner.
    for (HWND owner = GetWindow(top, GW_OWNER); owner != nullptr; owner = GetWindow(top, GW_OWNER)) top = owner;
  }
  const HINSTANCE self = GetModuleHandleW(nullptr);
  const struct {
    WPARAM which;
    int cx, cy;
  } sizes[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
  for (const auto& size : sizes) {
    // Shared icons belong to the system; they are never destroyed here.
    const HANDLE icon =
        LoadImageW(self, name, IMAGE_ICON, GetSystemMetrics(size.cx), GetSystemMetrics(size.cy), LR_SHARED);
    // If one size fails to load, only that size is skipped; the other may still be set.
    if (!icon) continue;
    if (alsoOwner && top != window) SendMessageW(top, WM_SETICON, size.which, reinterpret_cast<LPARAM>(icon));
    SendMessageW(window, WM_SETICON, size.which, reinterpret_cast<LPARAM>(icon));
  }
}

void SetTranslucency(HWND window, BYTE alpha) {
  using SetLayeredFn = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
  const auto setLayered =
      platform::LookUpFunction<SetLayeredFn>(GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes");
  if (!setLayered) return;  // the window stays opaque
  // The layered bit is OR-ed into the existing extended styles, so the others are kept.
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  setLayered(window, 0, alpha, LWA_ALPHA);
}

void AcceptDroppedFiles(HWND window) {
  DragAcceptFiles(window, TRUE);
  // An elevated window gets no messages from a lower process unless it lets
  // them in: the drop itself and the two the shell sends with it.
  using FilterFn = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
  const auto filter =
      platform::LookUpFunction<FilterFn>(GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx");
  if (!filter) return;
  constexpr DWORD kAllow = 1;               // MSGFLT_ALLOW
  constexpr UINT kCopyGlobalData = 0x0049;  // WM_COPYGLOBALDATA
  for (const UINT msg : {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA), kCopyGlobalData}) {
    filter(window, msg, kAllow, nullptr);
  }
}

std::vector<std::string> TakeDroppedPaths(HDROP drop) {
  // The destructor calls DragFinish on every exit from this function, including when FromWide
  // throws.
  struct Finish {
    HDROP drop;
    ~Finish() { DragFinish(drop); }
  } finish{drop};
  std::vector<std::string> paths;
  // An index of 0xFFFFFFFF asks for the number of files rather than a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    if (length == 0) continue;
    // The length excludes the terminator, so the buffer needs one more character. Resizing to
    // copied then drops that terminator.
    std::wstring path(length + 1, L'\0');
    const UINT copied = DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(copied);
    paths.push_back(platform::FromWide(path));
  }
  return paths;
}

void ShowHandCursor() { SetCursor(LoadCursorW(nullptr, IDC_HAND)); }

}  // namespace runvane
