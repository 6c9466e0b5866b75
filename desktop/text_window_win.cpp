// The text window of the Win32 desktop: a modal dialog made from a template
// in memory (the desktop layer carries no resources), resizable, the text in
// a read-only edit control with a fixed-pitch font so that columns stay
// columns, and the buttons Copy and Close.
#include <string>
#include <vector>

#include "desktop/text_window_ids.h"
#include "desktop/win32_desktop_win.h"
#include "platform/win/gdi_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::desktop {
namespace {

using platform::ToWide;
using platform::UniqueFont;

// The dialog's size and its controls' places, in dialog units.
constexpr short kWidth = 440;
constexpr short kHeight = 250;
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;

// Builds a DLGTEMPLATE with its items in the layout Windows reads: WORDs,
// each item on a DWORD boundary.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, const std::wstring& title, short width, short height, int items) {
    Dword(style);
    Dword(0);  // extended style
    Word(static_cast<WORD>(items));
    Word(0);  // x, y: DS_CENTER places it
    Word(0);
    Word(static_cast<WORD>(width));
    Word(static_cast<WORD>(height));
    Word(0);  // no menu
    Word(0);  // the standard dialog class
    Text(title);
    Word(8);  // DS_SETFONT: the point size, then the face
    Text(L"MS Shell Dlg");
  }

  // `kind` is the predefined class's atom: 0x0080 button, 0x0081 edit.
  void Item(DWORD style, short x, short y, short width, short height, int id, WORD kind, const std::wstring& text) {
    while (words_.size() % 2) words_.push_back(0);
    Dword(style);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(width));
    Word(static_cast<WORD>(height));
    Word(static_cast<WORD>(id));
    Word(0xFFFF);
    Word(kind);
    Text(text);
    Word(0);  // no creation data
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const std::wstring& text) {
    for (wchar_t c : text) Word(static_cast<WORD>(c));
    Word(0);
  }
  // WORD elements keep the buffer WORD-aligned; the heap gives more.
  std::vector<WORD> words_;
};

struct TextWindowState {
  std::wstring text;
  Win32Desktop* desktop;
  UniqueFont font;
  POINT minimum{};  // the starting size in pixels, the least it may shrink to
};

// Places the controls in a client area of `width` x `height` pixels: the
// text above, the buttons in a row at the bottom right.
void Arrange(HWND dialog, int width, int height) {
  RECT units = {kMargin, kButtonHeight, kButtonWidth, 4};  // margin, button height, width, gap
  MapDialogRect(dialog, &units);
  const int margin = units.left, buttonHeight = units.top, buttonWidth = units.right, gap = units.bottom;
  const int buttonTop = height - margin - buttonHeight;
  MoveWindow(GetDlgItem(dialog, kTextWindowText), margin, margin, width - 2 * margin, buttonTop - gap - margin, TRUE);
  MoveWindow(GetDlgItem(dialog, kTextWindowClose), width - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight,
             TRUE);
  MoveWindow(GetDlgItem(dialog, kTextWindowCopy), width - margin - 2 * buttonWidth - gap, buttonTop, buttonWidth,
             buttonHeight, TRUE);
}

INT_PTR CALLBACK TextWindowProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<TextWindowState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<TextWindowState*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      HWND text = GetDlgItem(dialog, kTextWindowText);
      HDC dc = GetDC(dialog);
      const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
      if (dc) ReleaseDC(dialog, dc);
      // 9 points; any fixed-pitch modern face where this one is missing.
      state->font.reset(CreateFontW(-MulDiv(9, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                                    L"Lucida Console"));
      if (state->font) SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(state->font.get()), FALSE);
      SetWindowTextW(text, state->text.c_str());
      RECT outer;
      GetWindowRect(dialog, &outer);
      state->minimum = {(outer.right - outer.left) / 2, (outer.bottom - outer.top) / 2};
      RECT client;
      GetClientRect(dialog, &client);
      Arrange(dialog, client.right, client.bottom);
      // The keyboard starts on Close, so that the text is not selected whole.
      SetFocus(GetDlgItem(dialog, kTextWindowClose));
      return FALSE;
    }
    case WM_SIZE:
      Arrange(dialog, LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_GETMINMAXINFO:
      if (state) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = state->minimum;
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kTextWindowCopy:
          if (state && state->desktop->SetClipboardText(platform::FromWide(state->text))) {
            SetDlgItemTextW(dialog, kTextWindowCopy, L"Copied");
          } else {
            MessageBeep(MB_ICONEXCLAMATION);
          }
          return TRUE;
        case kTextWindowClose:
        case IDCANCEL:  // Escape and the caption's close button
          EndDialog(dialog, 0);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

void Win32Desktop::ShowTextWindow(const TextWindowSpec& window) {
  DialogTemplate dialog(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                        ToWide(window.title), kWidth, kHeight, 3);
  const short buttonTop = kHeight - kMargin - kButtonHeight;
  dialog.Item(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                  ES_AUTOVSCROLL | ES_AUTOHSCROLL,
              kMargin, kMargin, kWidth - 2 * kMargin, buttonTop - 4 - kMargin, kTextWindowText, 0x0081, L"");
  dialog.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kWidth - kMargin - 2 * kButtonWidth - 4, buttonTop,
              kButtonWidth, kButtonHeight, kTextWindowCopy, 0x0080, L"&Copy");
  dialog.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, kWidth - kMargin - kButtonWidth, buttonTop,
              kButtonWidth, kButtonHeight, kTextWindowClose, 0x0080, L"Close");
  TextWindowState state{ToWide(window.text), this, {}, {}};
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner_, TextWindowProc,
                          reinterpret_cast<LPARAM>(&state));
}

}  // namespace runvane::desktop
