// The four result lists as a user handles them: the mouse (hand cursor,
// double-click search, right click with the context menu), the keyboard
// (Tab between the lists, Enter, Ctrl+C, the context-menu key), the
// horizontal extent and the tooltip of lines wider than the list.
#include "app/list_panel_win.h"

#include <algorithm>

#include "app/features.h"
#include "app/list_menu.h"
#include "app/list_view.h"
#include "app/window_helpers_win.h"
#include "app/window_ids.h"
#include "platform/win/gdi_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane {
namespace {

using platform::ScreenDc;
using platform::SelectedObject;
using platform::ToWide;
using platform::UniqueMenu;

// The list boxes' own window procedure, the same for all four.
WNDPROC g_listBoxProc = nullptr;

// A tooltip that stays while the mouse rests on the line: the longest a
// tooltip allows (32767 ms) instead of the default five seconds, time to
// read a long driver name.
constexpr int kTooltipShowMs = 32767;

// Ctrl+C as the keyboard's translation delivers it (WM_CHAR 3).
constexpr WPARAM kCtrlC = 3;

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

void ListPanel::CreateList(std::size_t index, HWND parent, HINSTANCE instance, const RECT& place, HFONT font) {
  parent_ = parent;
  font_ = font;
  // Not LBS_SORT: the lines arrive in the model's order, which is the
  // sorted order under the locale's case-insensitive comparison; sorting
  // again in the control could only disagree with the model.
  HWND list = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"LISTBOX", L"",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
      place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdList0 + static_cast<int>(index))), instance, nullptr);
  boxes_[index] = ListBox(list);
  if (!list) return;
  if (font) boxes_[index].SetFont(font);
  SetWindowOwner(list, this);
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListPanel::ListProc)));
  if (!g_listBoxProc) g_listBoxProc = previous;
}

void ListPanel::CreateTooltip(HWND parent, HINSTANCE instance, HFONT font) {
  tooltip_ = ToolTip(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                     0, 0, 0, 0, parent, nullptr, instance, nullptr));
  if (!tooltip_) return;  // the lists work without tooltips
  tooltip_.SetFont(font);
  tooltip_.SetShowTime(kTooltipShowMs);
  // A line longer than the screen wraps instead of running off it.
  tooltip_.SetMaxWidth(GetSystemMetrics(SM_CXSCREEN) - 16);
  for (const ListBox& list : boxes_) {
    if (!list) continue;
    TOOLINFOW tool = ToolOf(parent, list.get());
    tooltip_.AddTool(tool);
  }
}

int ListPanel::IndexOf(HWND list) const {
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    if (list && boxes_[i].get() == list) return static_cast<int>(i);
  }
  return -1;
}

std::string ListPanel::SelectedLine(std::size_t index) const {
  // The list box renders the model line for line: its selection indexes the
  // model (LB_ERR, -1, when nothing is selected, gives the empty text).
  return lists_.At(index).Item(boxes_[index].Selection());
}

int ListPanel::TextWidth(const std::wstring& text) const {
  ScreenDc dc;
  if (!dc.get()) return 0;
  SelectedObject selected(dc.get(), font_);
  SIZE size{};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void ListPanel::Render() {
  const TextMeasure measure = [this](const std::string& line) { return TextWidth(ToWide(line)); };
  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    const ListBox& box = boxes_[i];
    const auto& lines = lists_.At(i).Lines();
    // Without redrawing, a list box leaves its scroll bar alone until the
    // last line is in, instead of resizing it at every line; room for all
    // lines is made once.
    box.SetRedraw(false);
    box.Clear();
    box.Reserve(lines.size());
    for (const std::string& line : lines) box.Add(ToWide(line));
    box.SetHorizontalExtent(HorizontalExtent(lines, measure));
    box.SetRedraw(true);
    InvalidateRect(box.get(), nullptr, TRUE);
    hoverRow_[i] = -1;
  }
}

void ListPanel::OnCommand(HWND list, int notification) {
  const int index = IndexOf(list);
  if (index < 0 || notification != LBN_DBLCLK || !mouse_.DoubleClickSearches()) return;
  CommandContext context = host_.Context();
  features::WebSearch(context, SelectedLine(static_cast<std::size_t>(index)));
}

void ListPanel::RestoreFocus() const {
  if (boxes_[focused_]) SetFocus(boxes_[focused_].get());
}

bool ListPanel::OnKey(std::size_t index, WPARAM key) {
  switch (key) {
    case VK_TAB: {
      const bool backwards = GetKeyState(VK_SHIFT) < 0;
      SetFocus(boxes_[NextListIndex(index, backwards, kCategoryCount)].get());
      return true;
    }
    case VK_RETURN: {
      // What a left double-click on the line does.
      CommandContext context = host_.Context();
      features::WebSearch(context, SelectedLine(index));
      return true;
    }
    default:
      return false;
  }
}

void ListPanel::OnHover(std::size_t index, LPARAM point) {
  const int row = boxes_[index].RowAt(point);
  if (row == hoverRow_[index]) return;
  hoverRow_[index] = row;
  // Another line: the tooltip goes and asks for its text again once the
  // mouse rests.
  if (tooltip_) tooltip_.Pop();
}

void ListPanel::ShowMenu(std::size_t index, LPARAM screenPoint) {
  const ListBox& list = boxes_[index];
  POINT at{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
  if (screenPoint == -1) {
    // From the keyboard: at the selected line, or the list's corner.
    RECT r{};
    const int selected = list.Selection();
    if (selected == LB_ERR || !list.RowRect(selected, r)) GetClientRect(list.get(), &r);
    at = {r.left + 8, r.bottom};
    ClientToScreen(list.get(), &at);
  }
  const bool hasLine = !SelectedLine(index).empty();
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) return;
  const auto& items = ListMenuItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool enabled = hasLine || items[i].action == ListMenuAction::CopyAllLists;
    AppendMenuW(menu.get(), MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED),
                static_cast<UINT_PTR>(ListMenuCommandId(static_cast<int>(i))), ToWide(items[i].caption).c_str());
  }
  if (tooltip_) tooltip_.Pop();
  // Without the window in front the menu would not close when the user
  // clicks elsewhere.
  SetForegroundWindow(parent_);
  const int chosen = static_cast<int>(TrackPopupMenu(
      menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, parent_, nullptr));
  PostMessageW(parent_, WM_NULL, 0, 0);
  if (chosen != 0) RunMenuCommand(index, chosen);
}

void ListPanel::RunMenuCommand(std::size_t index, int commandId) {
  const auto action = ListMenuActionFor(commandId);
  if (!action || index >= kCategoryCount) return;
  const std::string line = SelectedLine(index);
  CommandContext context = host_.Context();
  switch (*action) {
    case ListMenuAction::Copy:
      return features::CopyLine(context, line);
    case ListMenuAction::CopyAllLists:
      return features::CopyAllLists(context);
    case ListMenuAction::SearchTheWeb:
      return features::WebSearch(context, line);
    case ListMenuAction::ShowEvidence:
      return features::ShowLineEvidence(context, index, line);
  }
}

LRESULT ListPanel::OnNotify(NMHDR* header) {
  if (!header || !tooltip_ || header->hwndFrom != tooltip_.get()) return 0;
  const int found = IndexOf(reinterpret_cast<HWND>(header->idFrom));
  if (found < 0) return 0;
  const auto index = static_cast<std::size_t>(found);
  switch (header->code) {
    case TTN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
      HWND list = boxes_[index].get();
      RECT client{};
      GetClientRect(list, &client);
      const int scrolled = GetScrollPos(list, SB_HORZ);
      const TextMeasure measure = [this](const std::string& line) { return TextWidth(ToWide(line)); };
      tooltipText_ = ToWide(LineTooltip(lists_.At(index).Item(hoverRow_[index]), measure, client.right, scrolled));
      info->lpszText = tooltipText_.data();
      return 0;
    }
    case TTN_SHOW:
      return OnTooltipShow(index);
    default:
      return 0;
  }
}

LRESULT ListPanel::OnTooltipShow(std::size_t index) {
  // In place: the tooltip's text lies over the line's own text.
  const ListBox& list = boxes_[index];
  const int row = hoverRow_[index];
  RECT r{};
  if (row < 0 || !list.RowRect(row, r)) return 0;
  r.left = std::max<LONG>(r.left, 0) + kLineTextPadding / 2;
  MapWindowPoints(list.get(), nullptr, reinterpret_cast<POINT*>(&r), 2);
  tooltip_.FitToText(r);
  RECT tip{};
  GetWindowRect(tooltip_.get(), &tip);
  const int width = tip.right - tip.left;
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  const int x = std::max<int>(0, std::min<int>(r.left, screen - width));
  SetWindowPos(tooltip_.get(), nullptr, x, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

LRESULT CALLBACK ListPanel::ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListPanel* self = WindowOwner<ListPanel>(hwnd);
  if (!self) return CallWindowProcW(g_listBoxProc, hwnd, msg, wParam, lParam);
  return self->OnListMessage(hwnd, msg, wParam, lParam);
}

LRESULT ListPanel::OnListMessage(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = IndexOf(list);
  if (index < 0) return CallWindowProcW(g_listBoxProc, list, msg, wParam, lParam);
  const auto i = static_cast<std::size_t>(index);
  if (tooltip_ && msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
    if (msg == WM_MOUSEMOVE) OnHover(i, lParam);
    MSG relayed{list, msg, wParam, lParam, 0, {}};
    tooltip_.Relay(relayed);
  }
  switch (msg) {
    case WM_SETCURSOR:
      // The hand stays while the mouse is over a list, unless a scan runs.
      if (!host_.Busy() && LOWORD(lParam) == HTCLIENT) {
        ShowHandCursor();
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      ShowHandCursor();
      break;
    case WM_LBUTTONDOWN:
      mouse_.Pressed(kLeftButton);
      ShowHandCursor();
      break;
    case WM_RBUTTONDOWN: {
      mouse_.Pressed(kRightButton);
      ShowHandCursor();
      // The context menu acts on the line under the mouse.
      const int row = boxes_[i].RowAt(lParam);
      if (row >= 0) boxes_[i].Select(row);
      SetFocus(list);
      return 0;
    }
    case WM_MBUTTONDOWN:
      mouse_.Pressed(kMiddleButton);
      ShowHandCursor();
      break;
    case WM_CONTEXTMENU:
      // A right click, the context-menu key or Shift+F10.
      ShowMenu(i, lParam);
      return 0;
    case WM_SETFOCUS:
      focused_ = i;
      break;
    case WM_KEYDOWN:
      if (OnKey(i, wParam)) return 0;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The context-menu key opens the menu when it is released, as the
      // system's default handling would; taken here so that it opens the
      // same way on every Windows version (and once).
      if (wParam == VK_APPS) {
        ShowMenu(i, -1);
        return 0;
      }
      // Shift+F10 opened it on the way down; its release must not go on
      // to the default handling, which would open it a second time.
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) return 0;
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        ShowMenu(i, -1);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == kCtrlC) {
        CommandContext context = host_.Context();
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
