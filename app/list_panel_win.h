// The four result lists of the main window as a user handles them: the list
// boxes, the tooltip of lines wider than their list, the line under the
// mouse and the list the keyboard is in. The window places them (layout)
// and hands on their notifications; what the commands do is in
// app/features_list.cpp, the rules in app/list_view.h and app/window_input.h.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <array>
#include <string>

#include "app/list_controls_win.h"
#include "app/window_input.h"
#include "commands/command_context.h"
#include "scan/scan.h"

namespace runvane {

// What the lists need of the window around them.
class ListHost {
 public:
  // For the commands a list runs (search, copy, evidence).
  virtual CommandContext Context() = 0;
  // A scan runs: the window shows the hourglass, not the hand.
  virtual bool Busy() const = 0;

 protected:
  ~ListHost() = default;
};

class ListPanel {
 public:
  ListPanel(const ScanLists& lists, ListHost& host) : lists_(lists), host_(host) {}
  ListPanel(const ListPanel&) = delete;
  ListPanel& operator=(const ListPanel&) = delete;

  // Creates list `index` as a child of `parent`, at `place` (client pixels).
  void CreateList(std::size_t index, HWND parent, HINSTANCE instance, const RECT& place, HFONT font);
  // After the four lists: the tooltip, owned by `parent` (destroyed with it).
  void CreateTooltip(HWND parent, HINSTANCE instance, HFONT font);

  // Fills the lists from the scan's lists, line for line.
  void Render();
  // The parent's WM_COMMAND from a list (a double-click) and WM_NOTIFY (the tooltip's).
  void OnCommand(HWND list, int notification);
  LRESULT OnNotify(NMHDR* header);
  // The parent got the focus: the keyboard goes to the list used last.
  void RestoreFocus() const;

 private:
  static LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnListMessage(HWND list, UINT msg, WPARAM wParam, LPARAM lParam);

  int IndexOf(HWND list) const;  // -1 for other windows
  std::string SelectedLine(std::size_t index) const;
  int TextWidth(const std::wstring& text) const;  // with the lists' font
  bool OnKey(std::size_t index, WPARAM key);
  void OnHover(std::size_t index, LPARAM point);
  void ShowMenu(std::size_t index, LPARAM screenPoint);
  void RunMenuCommand(std::size_t index, int commandId);
  LRESULT OnTooltipShow(std::size_t index);

  const ScanLists& lists_;
  ListHost& host_;
  HWND parent_ = nullptr;
  HFONT font_ = nullptr;  // the window's, alive as long as it
  std::array<ListBox, kCategoryCount> boxes_{};
  ToolTip tooltip_;                                           // one tool per list
  ListMouse mouse_;                                           // the last button pressed over a list
  std::size_t focused_ = 0;                                   // the list the keyboard is in, or was in last
  std::array<int, kCategoryCount> hoverRow_{-1, -1, -1, -1};  // the line under the mouse
  std::wstring tooltipText_;                                  // what the tooltip shows, until it asks again
};

}  // namespace runvane
