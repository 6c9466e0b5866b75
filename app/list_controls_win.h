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

// A list box (class LISTBOX) that holds strings.
class ListBox {
 public:
  ListBox() = default;
  explicit ListBox(HWND hwnd) : hwnd_(hwnd) {}

  HWND get() const { return hwnd_; }
  explicit operator bool() const { return hwnd_ != nullptr; }

  void SetFont(HFONT font) const { SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE); }
  // The selected row; LB_ERR (-1) when none is selected.
  int Selection() const { return static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)); }
  void Select(int row) const { SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(row), 0); }
  // The row under a point of the client area (as a mouse message packs it);
  // -1 below the last line.
  int RowAt(LPARAM point) const {
    const LRESULT hit = SendMessageW(hwnd_, LB_ITEMFROMPOINT, 0, point);
    return HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
  }
  // The row's rectangle in client coordinates; false for no such row.
  bool RowRect(int row, RECT& rect) const {
    return SendMessageW(hwnd_, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)) != LB_ERR;
  }

  void Clear() const { SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0); }
  void Reserve(std::size_t rows) const { SendMessageW(hwnd_, LB_INITSTORAGE, rows, 0); }
  void Add(const std::wstring& line) const {
    SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  // How far the list scrolls sideways, in pixels.
  void SetHorizontalExtent(int pixels) const {
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels), 0);
  }
  void SetRedraw(bool redraw) const { SendMessageW(hwnd_, WM_SETREDRAW, redraw ? TRUE : FALSE, 0); }

 private:
  HWND hwnd_ = nullptr;
};

// A tooltip control (class tooltips_class32) with tools that are windows.
class ToolTip {
 public:
  ToolTip() = default;
  explicit ToolTip(HWND hwnd) : hwnd_(hwnd) {}

  HWND get() const { return hwnd_; }
  explicit operator bool() const { return hwnd_ != nullptr; }

  void SetFont(HFONT font) const { SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE); }
  // How long the tip stays while the mouse rests (at most 32767 ms).
  void SetShowTime(int ms) const { SendMessageW(hwnd_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(ms, 0)); }
  // Wider text wraps.
  void SetMaxWidth(int pixels) const { SendMessageW(hwnd_, TTM_SETMAXTIPWIDTH, 0, pixels); }
  void AddTool(TOOLINFOW& tool) const { SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)); }
  // Hides the tip; it asks for its text again when it shows next.
  void Pop() const { SendMessageW(hwnd_, TTM_POP, 0, 0); }
  // A mouse message of a tool, which the tip needs to know when to show.
  void Relay(MSG& message) const { SendMessageW(hwnd_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message)); }
  // The window rectangle that puts the tip's text on `rect` (screen coordinates).
  void FitToText(RECT& rect) const { SendMessageW(hwnd_, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect)); }

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace runvane
