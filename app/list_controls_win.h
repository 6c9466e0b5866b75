// Thin wrappers over the two common controls the lists are made of, one
// line per message, as the GDI owners of platform/win/gdi_handle_win.h wrap
// their objects. They own nothing: the controls are the main window's
// children and are destroyed with it.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <string>

namespace runvane {

// A child control's handle and the messages every control takes.
class Control {
 public:
  Control() = default;
  explicit Control(HWND hwnd) : hwnd_(hwnd) {}

  HWND get() const { return hwnd_; }
  explicit operator bool() const { return hwnd_ != nullptr; }
  void SetFont(HFONT font) const { Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE); }

 protected:
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) const { return SendMessageW(hwnd_, msg, wParam, lParam); }

 private:
  HWND hwnd_ = nullptr;
};

// A list box (class LISTBOX) that holds strings.
class ListBox : public Control {
 public:
  using Control::Control;

  // The selected row; LB_ERR (-1) when none is selected.
  int Selection() const { return static_cast<int>(Send(LB_GETCURSEL, 0, 0)); }
  void Select(int row) const { Send(LB_SETCURSEL, static_cast<WPARAM>(row), 0); }
  // The row under a point of the client area (as a mouse message packs it);
  // -1 below the last line.
  int RowAt(LPARAM point) const {
    const LRESULT hit = Send(LB_ITEMFROMPOINT, 0, point);
    return HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
  }
  // The row's rectangle in client coordinates; false for no such row.
  bool RowRect(int row, RECT& rect) const {
    return Send(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)) != LB_ERR;
  }

  void Clear() const { Send(LB_RESETCONTENT, 0, 0); }
  void Reserve(std::size_t rows) const { Send(LB_INITSTORAGE, rows, 0); }
  void Add(const std::wstring& line) const { Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str())); }
  // How far the list scrolls sideways, in pixels.
  void SetHorizontalExtent(int pixels) const { Send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels), 0); }
  void SetRedraw(bool redraw) const { Send(WM_SETREDRAW, redraw ? TRUE : FALSE, 0); }
};

// A tooltip control (class tooltips_class32) whose tools are windows.
class ToolTip : public Control {
 public:
  using Control::Control;

  // How long the tip stays while the mouse rests (at most 32767 ms).
  void SetShowTime(int ms) const { Send(TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(ms, 0)); }
  // Wider text wraps.
  void SetMaxWidth(int pixels) const { Send(TTM_SETMAXTIPWIDTH, 0, pixels); }
  void AddTool(TOOLINFOW& tool) const { Send(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)); }
  // Hides the tip; it asks for its text again when it shows next.
  void Pop() const { Send(TTM_POP, 0, 0); }
  // A mouse message of a tool, which the tip needs to know when to show.
  void Relay(MSG& message) const { Send(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message)); }
  // The window rectangle that puts the tip's text on `rect` (screen coordinates).
  void FitToText(RECT& rect) const { Send(TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect)); }
};

}  // namespace runvane
