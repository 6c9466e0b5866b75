/*
 * Builds and drives the main window: it registers the window and panel classes, converts every
 * twips position through the screen DPI, creates the header and footer panels, labels and the
 * ListPanel's four lists, then starts the first scan. WindowProc and PanelProc reach the same
 * MainWindow through the window owner pointer, and OnSharedMessage answers label colours and the
 * busy cursor for both. ScanStarting and ScanFinished bracket a scan: busy_ switches the
 * hourglass, drawing is locked, and the lists are rendered only at the end. Menu commands other
 * than Rescan and Exit go to the features with a CommandContext built on each call.
 */
#include "app/main_window_win.h"

#include "app/features.h"
#include "app/menu_model.h"
#include "app/window_helpers_win.h"
#include "app/window_ids.h"
#include "platform/win/wide_text_win.h"
#include "power/power_actions.h"

namespace runvane {
namespace {

using platform::ToWide;

// The header and footer panels' class; PanelProc paints them and shares the label colours with the
// main window.
constexpr wchar_t kPanelClass[] = L"RunvanePanel";
// Matched in WM_TIMER and passed to KillTimer both when it fires and on WM_CLOSE.
constexpr UINT_PTR kUpdateTimer = 1;
constexpr UINT kUpdateIntervalMs = 10000;  // the automatic update check, once
constexpr BYTE kTranslucency = 245;
// Without WS_THICKFRAME or WS_MAXIMIZEBOX the user cannot resize the fixed layout; the same style
// goes to AdjustWindowRectEx so the outer size yields the layout's client size.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

COLORREF Colour(layout::Rgb c) { return RGB(c.r, c.g, c.b); }

// Reads the flat entries as a tree by depth: it appends rows while they are at `depth`, recurses
// for the deeper rows that follow a popup, and returns at the first row of another depth, leaving
// `next` on it for the caller. Depths 0,1,1,0 give a popup with two items, then its sibling.
void AppendMenuRows(HMENU into, const std::vector<MenuEntry>& entries, std::size_t& next, int depth) {
  while (next < entries.size() && entries[next].row.depth == depth) {
    // `next` moves past this row before any recursion, so a popup's children start at the row
    // after it.
    const MenuEntry& e = entries[next++];
    const std::wstring caption = ToWide(e.row.caption);
    switch (e.row.kind) {
      case MenuRow::Kind::Separator:
        AppendMenuW(into, MF_SEPARATOR, 0, nullptr);
        break;
      case MenuRow::Kind::Item:
        AppendMenuW(into, MF_STRING | (e.row.enabled ? MF_ENABLED : MF_GRAYED), static_cast<UINT_PTR>(e.CommandId()),
                    caption.c_str());
        break;
      case MenuRow::Kind::Popup: {
        HMENU popup = CreatePopupMenu();
        // The children are appended first, so `next` is already past them when this loop resumes.
        AppendMenuRows(popup, entries, next, depth + 1);
        // The parent menu owns the popup from here on.
        AppendMenuW(into, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), caption.c_str());
        break;
      }
    }
  }
}

// Depth 0 rows become the bar's own items; a failed CreateMenu returns the empty handle and the
// window is created without a menu.
UniqueMenu BuildMenuBar() {
  UniqueMenu bar(CreateMenu());
  if (!bar) return bar;
  const std::vector<MenuEntry> entries = MenuEntries();
  std::size_t next = 0;
  AppendMenuRows(bar.get(), entries, next, 0);
  return bar;
}

// Sizes the title labels to their text by measuring it with the font selected into a screen DC;
// with no DC the size stays zero.
SIZE TextSize(HFONT font, const std::wstring& text) {
  SIZE size{};
  ScreenDc dc;
  if (!dc.get()) return size;
  SelectedObject selected(dc.get(), font);
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

}  // namespace

// lists_ is built before listPanel_, which keeps a reference to it and to this window as its
// ListHost; the header's member order makes that hold.
MainWindow::MainWindow(const platform::Machine& machine, const StartupCaps& caps, power::Win32PowerPlatform& power,
                       desktop::Win32Desktop& desktop)
    : machine_(machine),
      caps_(caps),
      power_(power),
      desktop_(desktop),
      lists_([&machine](std::string_view a, std::string_view b) { return machine.CompareText(a, b); }),
      listPanel_(lists_, *this) {
  // Where Does This Come From? answers from the scan itself, so the window
  // keeps each line's evidence as runvane-scan --explain does.
  for (std::size_t i = 0; i < kCategoryCount; ++i) lists_.At(i).KeepEvidence(true);
}

// Destroying a live window runs WM_NCDESTROY, which clears hwnd_ and the desktop's owner while
// this object still exists.
MainWindow::~MainWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

// A negative height asks CreateFontW for the character height rather than the cell height, here in
// pixels at the screen's vertical DPI.
UniqueFont MainWindow::MakeFont(const layout::Font& font) const {
  return UniqueFont(CreateFontW(-layout::FontPixelHeight(font, dpiY_), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                FALSE, FALSE, layout::kCentralEuropeanCharset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, ToWide(font.face).c_str()));
}

bool MainWindow::Create(HINSTANCE instance) {
  instance_ = instance;
  {
    // DPI is read once; a failed DC or query falls back to 96 so X() and Y() always get a positive
    // DPI.
    ScreenDc dc;
    if (dc.get()) {
      dpiX_ = GetDeviceCaps(dc.get(), LOGPIXELSX);
      dpiY_ = GetDeviceCaps(dc.get(), LOGPIXELSY);
    }
    if (dpiX_ <= 0) dpiX_ = 96;
    if (dpiY_ <= 0) dpiY_ = 96;
  }
  // Made before RegisterClassW because the main class paints its background with windowBrush_.
  windowBrush_.reset(CreateSolidBrush(Colour(layout::kWindowBack)));
  panelBrush_.reset(CreateSolidBrush(Colour(layout::kPanelBack)));
  titleFont_ = MakeFont(layout::kTitleFont);
  subTitleFont_ = MakeFont(layout::kSubTitleFont);
  usrTypeFont_ = MakeFont(layout::kUsrTypeFont);
  listTitleFont_ = MakeFont(layout::kListTitleFont);
  listFont_ = MakeFont(layout::kListFont);
  statusFont_ = MakeFont(layout::kStatusFont);
  // May stay null when the resource is missing; PaintHeader then draws nothing.
  logo_.reset(static_cast<HBITMAP>(LoadImageW(instance, L"LOGO", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));

  WNDCLASSW main{};
  main.style = CS_HREDRAW | CS_VREDRAW;
  main.lpfnWndProc = WindowProc;
  main.hInstance = instance;
  main.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  main.hbrBackground = windowBrush_.get();
  main.lpszClassName = kMainWindowClass;
  RegisterClassW(&main);

  WNDCLASSW panel{};
  panel.lpfnWndProc = PanelProc;
  panel.hInstance = instance;
  panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  panel.lpszClassName = kPanelClass;
  RegisterClassW(&panel);

  // Built first so the TRUE passed to AdjustWindowRectEx accounts for a menu bar when the outer
  // size is computed.
  UniqueMenu menu = BuildMenuBar();
  RECT outer = {0, 0, X(layout::kClientWidth), Y(layout::kClientHeight)};
  AdjustWindowRectEx(&outer, kWindowStyle, TRUE, 0);
  // `this` travels in lpCreateParams so WindowProc can bind the object at WM_NCCREATE, before the
  // later creation messages.
  hwnd_ = CreateWindowExW(0, kMainWindowClass, L"Runvane", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          outer.right - outer.left, outer.bottom - outer.top, nullptr, menu.get(), instance, this);
  // On failure the menu is still held by `menu` and destroyed on return.
  if (!hwnd_) return false;
  menu_ = menu.release();  // destroyed with the window

  // A menu bar that wraps onto a second line takes client height: grow the
  // window until the client area has the layout's size.
  RECT client{};
  GetClientRect(hwnd_, &client);
  // A layout client height of 400 px that ends up 380 px after wrapping gives missing = 20, and
  // the window grows by 20.
  const int missing = Y(layout::kClientHeight) - (client.bottom - client.top);
  if (missing > 0) {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + missing,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The desktop gets its owner and key preview before the controls exist; LoadStep comes last
  // because it scans into the lists CreateControls makes.
  desktop_.SetOwner(hwnd_);
  AcceptDroppedFiles(hwnd_);
  desktop_.SetMessagePreview([this](const MSG& msg) { return PreviewKey(msg); });
  CreateControls();
  LoadStep();
  return true;
}

void MainWindow::CreateControls() {
  const int width = X(layout::kClientWidth);
  const int height = Y(layout::kClientHeight);
  // Creates a visible child whose control id is `id` and sets its font without redrawing; a null
  // font leaves the class default.
  const auto child = [this](DWORD exStyle, const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y,
                            int w, int h, HWND parent, int id, HFONT font) {
    HWND hwnd = CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    if (hwnd && font) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
  };
  const DWORD label = SS_NOPREFIX;

  // WS_CLIPCHILDREN keeps the panels' own painting off the labels placed on them.
  header_ =
      child(0, kPanelClass, L"", WS_CLIPCHILDREN, 0, 0, width, Y(layout::kHeaderHeight), hwnd_, kIdHeader, nullptr);
  footer_ = child(0, kPanelClass, L"", WS_CLIPCHILDREN, 0, height - Y(layout::kFooterHeight), width,
                  Y(layout::kFooterHeight), hwnd_, kIdFooter, nullptr);
  // PanelProc finds this object through the owner pointer; messages a panel gets before these
  // calls go to DefWindowProcW.
  SetWindowOwner(header_, this);
  SetWindowOwner(footer_, this);

  // The title and subtitle are sized to their text.
  const std::wstring name = L"Runvane";
  // Both labels measure `name`, each in its own font, because LoadStep later gives both that same
  // text.
  const SIZE titleSize = TextSize(titleFont_.get(), name);
  child(0, L"STATIC", name, label | SS_LEFT, X(layout::kTitle.x), Y(layout::kTitle.y), titleSize.cx, titleSize.cy,
        header_, kIdTitle, titleFont_.get());
  const SIZE subSize = TextSize(subTitleFont_.get(), name);
  child(0, L"STATIC", name, label | SS_LEFT, X(layout::kSubTitle.x), Y(layout::kSubTitle.y), subSize.cx, subSize.cy,
        header_, kIdSubTitle, subTitleFont_.get());
  usrType_ = child(0, L"STATIC", L"User mode", label | SS_RIGHT, X(layout::kUsrType.x), Y(layout::kUsrType.y),
                   X(layout::kUsrType.width), Y(layout::kUsrType.height), header_, kIdUsrType, usrTypeFont_.get());

  for (std::size_t i = 0; i < kCategoryCount; ++i) {
    const layout::Twips t = layout::kListTitles[i];
    listTitles_[i] = child(0, L"STATIC", L"", label | SS_CENTER, X(t.x), Y(t.y), X(t.width), Y(t.height), hwnd_,
                           kIdListTitle0 + static_cast<int>(i), listTitleFont_.get());
    const layout::Twips l = layout::kLists[i];
    // The list's rectangle is converted edge by edge from its twips position and size.
    const RECT place{X(l.x), Y(l.y), X(l.x) + X(l.width), Y(l.y) + Y(l.height)};
    listPanel_.CreateList(i, hwnd_, instance_, place, listFont_.get());
  }
  // Follows the loop so all four lists exist when the tooltip is set up for them.
  listPanel_.CreateTooltip(hwnd_, instance_, listFont_.get());

  status_ = child(0, L"STATIC", L"Idle...", label | SS_LEFT, X(layout::kStatus.x), Y(layout::kStatus.y),
                  X(layout::kStatus.width), Y(layout::kStatus.height), footer_, kIdStatus, statusFont_.get());
}

void MainWindow::LoadStep() {
  SetWindowTextW(hwnd_, L"Runvane");
  SetWindowIcon(hwnd_, L"AAA", true);
  SetTranslucency(hwnd_, kTranslucency);
  CentreWindow(hwnd_);
  SetWindowTextW(GetDlgItem(header_, kIdTitle), L"Runvane");
  SetWindowTextW(GetDlgItem(header_, kIdSubTitle), L"Runvane");
  for (std::size_t i = 0; i < kCategoryCount; ++i)
    SetWindowTextW(listTitles_[i], ToWide(Categories()[i].title).c_str());
  // The indicator shows scanning before RunScan is called; the update timer is set only once
  // RunScan returns.
  SetIndicator(layout::kIndicatorScanning);
  RunScan(machine_, lists_, this);
  SetTimer(hwnd_, kUpdateTimer, kUpdateIntervalMs, nullptr);
}

void MainWindow::SetPrivilegeText(const std::string& text) { SetWindowTextW(usrType_, ToWide(text).c_str()); }

// Replaces the caption by command id (FALSE means by command, not by position); DrawMenuBar
// repaints so a change on the bar itself shows at once.
void MainWindow::SetMenuCaption(int commandId, const std::string& caption) {
  const std::wstring text = ToWide(caption);
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE;
  info.fType = MFT_STRING;
  info.dwTypeData = const_cast<wchar_t*>(text.c_str());
  SetMenuItemInfoW(menu_, static_cast<UINT>(commandId), FALSE, &info);
  DrawMenuBar(hwnd_);
}

void MainWindow::EnableMenuCommand(int commandId, bool enabled) {
  EnableMenuItem(menu_, static_cast<UINT>(commandId), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MainWindow::Show(int showCommand) {
  ShowWindow(hwnd_, showCommand);
  UpdateWindow(hwnd_);
}

// Only key-down messages for this window or its children are judged; GetKeyState is negative while
// Ctrl or Shift is down as of the message in hand. True makes RunMessageLoop drop the message
// before TranslateMessage.
bool MainWindow::PreviewKey(const MSG& msg) const {
  if (msg.message != WM_SYSKEYDOWN && msg.message != WM_KEYDOWN) return false;
  // Keys for other top-level windows on this thread pass through untouched.
  if (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd)) return false;
  // Bit 29 of a key message is the Alt key's state at the time of the key.
  const bool alt = (msg.lParam & (1 << 29)) != 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  return IsAltF4(msg.wParam == VK_F4, alt, ctrl, shift);
}

int MainWindow::RunMessageLoop() {
  MSG msg{};
  // GetMessageW returns 0 for WM_QUIT and -1 on error; both end the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (PreviewKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // WM_QUIT's wParam carries the PostQuitMessage code, 0 from WM_DESTROY.
  return static_cast<int>(msg.wParam);
}

// --- The scan run's window side.

void MainWindow::ScanStarting() {
  SetIndicator(layout::kIndicatorScanning);
  busy_ = true;
  desktop_.SetBusyCursor(true);
  SetStatus("Scanning... Please wait!");
  // Pending messages are handled so the status text and cursor repaint before LockWindowUpdate
  // freezes drawing in the window for the scan.
  desktop_.ProcessPendingMessages();
  LockWindowUpdate(hwnd_);
}

void MainWindow::ScanFinished(const std::string& summaryLine) {
  // Rendered while drawing is still locked; the filled lists appear at once when the lock is
  // released below.
  listPanel_.Render();
  SetIndicator(layout::kIndicatorReady);
  busy_ = false;
  desktop_.SetBusyCursor(false);
  SetStatus(summaryLine);
  LockWindowUpdate(nullptr);
}

void MainWindow::SetIndicator(const layout::IndicatorColours& colours) {
  indicator_ = colours;
  // footer_ is null before CreateControls; indicator_ is still stored and PaintFooter reads it at
  // the next paint.
  if (footer_) InvalidateRect(footer_, nullptr, FALSE);
}

void MainWindow::SetStatus(const std::string& text) { SetWindowTextW(status_, ToWide(text).c_str()); }

// --- Menu commands.

CommandContext MainWindow::Context() {
  // Built anew on each call, with the window handle converted to the desktop layer's handle type.
  return {machine_, lists_, desktop_, power_, caps_, reinterpret_cast<desktop::WindowHandle>(hwnd_)};
}

void MainWindow::OnMenuCommand(int commandId) {
  const MenuCommand command = MenuCommandFor(commandId);
  switch (command.action) {
    case MenuAction::Rescan:
      // Rescan runs the same scan as LoadStep, with this window as observer.
      RunScan(machine_, lists_, this);
      return;
    case MenuAction::Exit:
      // Exit goes through WM_CLOSE, the close button's path, which stops the timer and destroys
      // the window.
      SendMessageW(hwnd_, WM_CLOSE, 0, 0);
      return;
    default: {
      CommandContext context = Context();
      features::RunMenuCommand(command, context);
      return;
    }
  }
}

// --- Window procedures.

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before WM_NCCREATE find no owner and get default handling.
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Set here because OnMessage uses hwnd_ before CreateWindowExW has returned it.
    self->hwnd_ = hwnd;
    SetWindowOwner(hwnd, self);
  }
  MainWindow* self = WindowOwner<MainWindow>(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->OnMessage(msg, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Label colours and the busy cursor are answered first, over the window brush.
  if (const auto answered = OnSharedMessage(msg, wParam, windowBrush_.get())) return *answered;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      PaintFrames(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    // The lists draw their text in the layout colour over the panel background.
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, Colour(layout::kText));
      SetBkColor(dc, Colour(layout::kPanelBack));
      return reinterpret_cast<LRESULT>(panelBrush_.get());
    }
    case WM_COMMAND:
      // A nonzero lParam is a control's notification, handed on with its window; zero lParam with
      // a high word of 0 is a menu item, while 1 (an accelerator) is ignored.
      if (lParam != 0) {
        listPanel_.OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      } else if (HIWORD(wParam) == 0) {
        OnMenuCommand(LOWORD(wParam));
      }
      return 0;
    case WM_DROPFILES: {
      // Programs and folders dropped from Explorer: checked as File > Check
      // a Program... checks the files chosen.
      const std::vector<std::string> paths = TakeDroppedPaths(reinterpret_cast<HDROP>(wParam));
      if (busy_) return 0;  // the lists are being filled: nothing to judge against yet
      // The drop comes from another program, so the window is brought forward before the check
      // shows its results.
      SetForegroundWindow(hwnd_);
      CommandContext context = Context();
      features::CheckPrograms(context, paths);
      return 0;
    }
    case WM_NOTIFY:
      return listPanel_.OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_SETFOCUS:
      // The keyboard starts in the list used last (the first at the start).
      listPanel_.RestoreFocus();
      return 0;
    case WM_TIMER:
      if (wParam == kUpdateTimer) {
        // One automatic check per run: the timer stops for good first.
        KillTimer(hwnd_, kUpdateTimer);
        CommandContext context = Context();
        features::CheckForUpdates(context, false);
        return 0;
      }
      break;
    case WM_CLOSE:
      // The timer is stopped before the window goes, so no WM_TIMER arrives during destruction.
      KillTimer(hwnd_, kUpdateTimer);
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      // Ends RunMessageLoop with quit code 0.
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      // hwnd_ is cleared before the default handling so the destructor skips DestroyWindow once
      // the window is gone, and the desktop stops referring to it.
      HWND gone = hwnd_;
      hwnd_ = nullptr;
      desktop_.SetOwner(nullptr);
      return DefWindowProcW(gone, msg, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void MainWindow::PaintFrames(HDC dc) const {
  // A pen made per paint, with NULL_BRUSH so each frame is an outline and the area inside is left
  // as painted.
  UniquePen pen(CreatePen(PS_SOLID, 1, Colour(layout::kFrameBorder)));
  SelectedObject selectedPen(dc, pen.get());
  SelectedObject noFill(dc, GetStockObject(NULL_BRUSH));
  // Rectangle takes edges, so each frame's far edge is summed in twips before conversion.
  for (const layout::Twips& f : layout::kFrames) Rectangle(dc, X(f.x), Y(f.y), X(f.x + f.width), Y(f.y + f.height));
}

// Panels are not bound at WM_NCCREATE; the owner pointer set after creation is what routes them
// here.
LRESULT CALLBACK MainWindow::PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = WindowOwner<MainWindow>(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->OnPanelMessage(hwnd, msg, wParam, lParam);
}

std::optional<LRESULT> MainWindow::OnSharedMessage(UINT msg, WPARAM wParam, HBRUSH back) const {
  switch (msg) {
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, Colour(layout::kText));
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(back);
    }
    case WM_SETCURSOR:
      if (busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

LRESULT MainWindow::OnPanelMessage(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (const auto answered = OnSharedMessage(msg, wParam, panelBrush_.get())) return *answered;
  switch (msg) {
    // The panel class has no background brush, so the panel brush is filled here; returning 1
    // marks the background erased.
    case WM_ERASEBKGND: {
      RECT r{};
      GetClientRect(panel, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, panelBrush_.get());
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(panel, &ps);
      // One procedure serves both panels and picks the painter by handle.
      if (panel == header_) PaintHeader(panel, dc);
      if (panel == footer_) PaintFooter(panel, dc);
      EndPaint(panel, &ps);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(panel, msg, wParam, lParam);
}

// Stretches the whole bitmap from a memory DC into the logo's layout rectangle; HALFTONE smooths
// the scaling.
void MainWindow::PaintHeader(HWND, HDC dc) const {
  if (!logo_) return;
  BITMAP info{};
  // The bitmap's own size becomes the source rectangle for StretchBlt.
  GetObjectW(logo_.get(), sizeof info, &info);
  MemoryDc memory(dc);
  if (!memory.get()) return;
  SelectedObject selected(memory.get(), logo_.get());
  const layout::Twips l = layout::kLogo;
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, X(l.x), Y(l.y), X(l.width), Y(l.height), memory.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
}

void MainWindow::PaintFooter(HWND, HDC dc) const {
  // The indicator's pen and brush come from indicator_, as last set by SetIndicator, and are
  // created for each paint.
  UniquePen pen(CreatePen(PS_SOLID, 1, Colour(indicator_.border)));
  UniqueBrush fill(CreateSolidBrush(Colour(indicator_.fill)));
  SelectedObject selectedPen(dc, pen.get());
  SelectedObject selectedBrush(dc, fill.get());
  const layout::Twips c = layout::kIndicator;
  Ellipse(dc, X(c.x), Y(c.y), X(c.x + c.width), Y(c.y + c.height));
}

}  // namespace runvane
