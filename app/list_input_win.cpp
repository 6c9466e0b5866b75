// The four result lists as a user handles them: the mouse (hand cursor,
// double-click search, right click with the context menu), the keyboard
// (Tab between the lists, Enter, Ctrl+C, the context-menu key), the
// horizontal extent and the tooltip of lines wider than the list. What the
// commands do is in app/features_list.cpp; the rules in app/list_view.h.
#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <algorithm>

#include "app/features.h"
#include "app/list_menu.h"
#include "app/list_view.h"
#include "app/main_window_win.h"
#include "app/window_helpers_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane {
namespace {

using platform::ToWide;

// The list boxes' own window procedure, the same for all four.
WNDPROC g_listBoxProc = nullptr;

// A tooltip that stays while the mouse rests on the line: the longest a
// tooltip allows (32767 ms) instead of the default five seconds, time to
// read a long driver name.
constexpr int kTooltipShowMs = 32767;

// Ctrl+C as the keyboard's translation delivers it (WM_CHAR 3).
constexpr WPARAM kCtrlC = 3;

MainWindow* Owner(HWND hwnd) { return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

TOOLINFOW ToolOf(HWND owner, HWND list) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_TRANSPARENT: a click on the tooltip, which covers the line, goes
  // to the line.
  tool.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(list);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  return tool;
}

}  // namespace

void MainWindow::SubclassList(HWND list) {
  if (!list) return;
  SetWindowLongPtrW(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindow::ListProc)));
  if (!g_listBoxProc) g_listBoxProc = previous;
}

void MainWindow::CreateListTooltip() {
  // Owned by the main window: destroyed with it.
  listTooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                                 0, 0, hwnd_, nullptr, instance_, nullptr);
  if (!listTooltip_) return;  // the lists work without tooltips
  SendMessageW(listTooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(listFont_.get()), FALSE);
  SendMessageW(listTooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kTooltipShowMs, 0));
  // A line longer than the screen wraps instead of running off it.
  SendMessageW(listTooltip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) - 16);
  for (HWND list : listBoxes_) {
    if (!list) continue;
    TOOLINFOW tool = ToolOf(hwnd_, list);
    SendMessageW(listTooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

int MainWindow::ListIndexOf(HWND list) const {
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    if (list && listBoxes_[i] == list) return static_cast<int>(i);
  }
  return -1;
}

std::string MainWindow::SelectedLine(std::size_t listIndex) const {
  // The list box renders the model line for line: its selection indexes the
  // model (LB_ERR, -1, when nothing is selected, gives the empty text).
  const int selected = static_cast<int>(SendMessageW(listBoxes_[listIndex], LB_GETCURSEL, 0, 0));
  return lists_.At(listIndex).Item(selected);
}

int MainWindow::TextWidth(const std::wstring& text) const {
  ScreenDc dc;
  if (!dc.get()) return 0;
  SelectedObject selected(dc.get(), listFont_.get());
  SIZE size{};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void MainWindow::RenderLists() {
  const TextMeasure measure = [this](const std::string& line) { return TextWidth(ToWide(line)); };
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    HWND box = listBoxes_[i];
    const auto& lines = lists_.At(i).Lines();
    // Without redrawing, a list box leaves its scroll bar alone until the
    // last line is in, instead of resizing it at every line; room for all
    // lines is made once.
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    SendMessageW(box, LB_RESETCONTENT, 0, 0);
    SendMessageW(box, LB_INITSTORAGE, lines.size(), 0);
    for (const std::string& line : lines) {
      SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(line).c_str()));
    }
    SendMessageW(box, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(HorizontalExtent(lines, measure)), 0);
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
    hoverRow_[i] = -1;
  }
}

void MainWindow::OnListCommand(HWND list, int notification) {
  const int index = ListIndexOf(list);
  if (index < 0 || notification != LBN_DBLCLK || !listMouse_.DoubleClickSearches()) return;
  CommandContext context = Context();
  features::WebSearch(context, SelectedLine(static_cast<std::size_t>(index)));
}

bool MainWindow::OnListKey(std::size_t listIndex, WPARAM key) {
  switch (key) {
    case VK_TAB: {
      const bool backwards = GetKeyState(VK_SHIFT) < 0;
      SetFocus(listBoxes_[NextListIndex(listIndex, backwards, kCategoryCount)]);
      return true;
    }
    case VK_RETURN: {
      // What a left double-click on the line does.
      CommandContext context = Context();
      features::WebSearch(context, SelectedLine(listIndex));
      return true;
    }
    default:
      return false;
  }
}

void MainWindow::OnListHover(std::size_t listIndex, LPARAM point) {
  HWND list = listBoxes_[listIndex];
  const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, point);
  // The high word is 1 when the point is below the last line.
  const int row = HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
  if (row == hoverRow_[listIndex]) return;
  hoverRow_[listIndex] = row;
  // Another line: the tooltip goes and asks for its text again once the
  // mouse rests.
  if (listTooltip_) SendMessageW(listTooltip_, TTM_POP, 0, 0);
}

void MainWindow::ShowListMenu(std::size_t listIndex, LPARAM screenPoint) {
  HWND list = listBoxes_[listIndex];
  POINT at{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
  if (screenPoint == -1) {
    // From the keyboard: at the selected line, or the list's corner.
    RECT r{};
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR ||
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&r)) == LB_ERR) {
      GetClientRect(list, &r);
    }
    at = {r.left + 8, r.bottom};
    ClientToScreen(list, &at);
  }
  const bool hasLine = !SelectedLine(listIndex).empty();
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) return;
  const auto& items = ListMenuItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool enabled = hasLine || items[i].action == ListMenuAction::CopyAllLists;
    AppendMenuW(menu.get(), MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED),
                static_cast<UINT_PTR>(ListMenuCommandId(static_cast<int>(i))), ToWide(items[i].caption).c_str());
  }
  if (listTooltip_) SendMessageW(listTooltip_, TTM_POP, 0, 0);
  // Without the window in front the menu would not close when the user
  // clicks elsewhere.
  SetForegroundWindow(hwnd_);
  const int chosen = static_cast<int>(TrackPopupMenu(
      menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, hwnd_, nullptr));
  PostMessageW(hwnd_, WM_NULL, 0, 0);
  if (chosen != 0) RunListMenuCommand(listIndex, chosen);
}

void MainWindow::RunListMenuCommand(std::size_t listIndex, int commandId) {
  const auto action = ListMenuActionFor(commandId);
  if (!action || listIndex >= kCategoryCount) return;
  const std::string line = SelectedLine(listIndex);
  CommandContext context = Context();
  switch (*action) {
    case ListMenuAction::Copy:
      return features::CopyLine(context, line);
    case ListMenuAction::CopyAllLists:
      return features::CopyAllLists(context);
    case ListMenuAction::SearchTheWeb:
      return features::WebSearch(context, line);
    case ListMenuAction::ShowEvidence:
      return features::ShowLineEvidence(context, listIndex, line);
  }
}

LRESULT MainWindow::OnListTooltipNotify(NMHDR* header) {
  if (!header || header->hwndFrom != listTooltip_ || !listTooltip_) return 0;
  const int index = ListIndexOf(reinterpret_cast<HWND>(header->idFrom));
  if (index < 0) return 0;
  HWND list = listBoxes_[static_cast<std::size_t>(index)];
  const int row = hoverRow_[static_cast<std::size_t>(index)];
  switch (header->code) {
    case TTN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
      RECT client{};
      GetClientRect(list, &client);
      const int scrolled = GetScrollPos(list, SB_HORZ);
      const TextMeasure measure = [this](const std::string& line) { return TextWidth(ToWide(line)); };
      tooltipText_ =
          ToWide(LineTooltip(lists_.At(static_cast<std::size_t>(index)).Item(row), measure, client.right, scrolled));
      info->lpszText = tooltipText_.data();
      return 0;
    }
    case TTN_SHOW: {
      // In place: the tooltip's text lies over the line's own text.
      RECT r{};
      if (row < 0 ||
          SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) == LB_ERR) {
        return 0;
      }
      r.left = std::max<LONG>(r.left, 0) + kLineTextPadding / 2;
      MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
      SendMessageW(listTooltip_, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
      RECT tip{};
      GetWindowRect(listTooltip_, &tip);
      const int width = tip.right - tip.left;
      const int screen = GetSystemMetrics(SM_CXSCREEN);
      const int x = std::max<int>(0, std::min<int>(r.left, screen - width));
      SetWindowPos(listTooltip_, nullptr, x, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    default:
      return 0;
  }
}

LRESULT CALLBACK MainWindow::ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = Owner(hwnd);
  if (!self) return CallWindowProcW(g_listBoxProc, hwnd, msg, wParam, lParam);
  return self->OnListMessage(hwnd, msg, wParam, lParam);
}

LRESULT MainWindow::OnListMessage(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = ListIndexOf(list);
  if (index < 0) return CallWindowProcW(g_listBoxProc, list, msg, wParam, lParam);
  const auto i = static_cast<std::size_t>(index);
  if (listTooltip_ && msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
    if (msg == WM_MOUSEMOVE) OnListHover(i, lParam);
    MSG relayed{list, msg, wParam, lParam, 0, {}};
    SendMessageW(listTooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  switch (msg) {
    case WM_SETCURSOR:
      // The hand stays while the mouse is over a list, unless a scan runs.
      if (!busy_ && LOWORD(lParam) == HTCLIENT) {
        ShowHandCursor();
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      ShowHandCursor();
      break;
    case WM_LBUTTONDOWN:
      listMouse_.Pressed(kLeftButton);
      ShowHandCursor();
      break;
    case WM_RBUTTONDOWN: {
      listMouse_.Pressed(kRightButton);
      ShowHandCursor();
      // The context menu acts on the line under the mouse.
      const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam);
      if (HIWORD(hit) == 0) SendMessageW(list, LB_SETCURSEL, LOWORD(hit), 0);
      SetFocus(list);
      return 0;
    }
    case WM_MBUTTONDOWN:
      listMouse_.Pressed(kMiddleButton);
      ShowHandCursor();
      break;
    case WM_CONTEXTMENU:
      // A right click, the context-menu key or Shift+F10.
      ShowListMenu(i, lParam);
      return 0;
    case WM_SETFOCUS:
      focusedList_ = i;
      break;
    case WM_KEYDOWN:
      if (OnListKey(i, wParam)) return 0;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The context-menu key opens the menu when it is released, as the
      // system's default handling would; taken here so that it opens the
      // same way on every Windows version (and once).
      if (wParam == VK_APPS) {
        ShowListMenu(i, -1);
        return 0;
      }
      // Shift+F10 opened it on the way down; its release must not go on
      // to the default handling, which would open it a second time.
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) return 0;
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        ShowListMenu(i, -1);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == kCtrlC) {
        CommandContext context = Context();
        features::CopyLine(context, SelectedLine(i));
        return 0;
      }
      // Tab and Enter did their work as keys; the list box's type-ahead
      // search must not take them as a line's first letter.
      if (wParam == '\t' || wParam == '\r') return 0;
      break;
    default:
      break;
  }
  return CallWindowProcW(g_listBoxProc, list, msg, wParam, lParam);
}

}  // namespace runvane
