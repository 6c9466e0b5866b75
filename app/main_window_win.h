// The program's only window. It renders the result lists of the scan, drives
// the scan indicator and status line, and hands its menu commands, with
// their context, to the features. One instance per process.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "app/window_input.h"
#include "app/window_layout.h"
#include "commands/command_context.h"
#include "commands/startup_caps.h"
#include "desktop/win32_desktop_win.h"
#include "platform/machine.h"
#include "platform/win/gdi_handle_win.h"
#include "power/power_platform_win.h"
#include "scan/result_list.h"
#include "scan/scan.h"

namespace runvane {

using platform::MemoryDc;
using platform::ScreenDc;
using platform::SelectedObject;
using platform::UniqueBitmap;
using platform::UniqueBrush;
using platform::UniqueFont;
using platform::UniqueMenu;
using platform::UniquePen;

class MainWindow final : public ScanObserver {
 public:
  MainWindow(const platform::Machine& machine, const StartupCaps& caps, power::Win32PowerPlatform& power,
             desktop::Win32Desktop& desktop);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window hidden and runs its load step (which scans). False
  // when the window could not be created.
  bool Create(HINSTANCE instance);
  void SetPrivilegeText(const std::string& text);
  void SetMenuCaption(int commandId, const std::string& caption);
  void EnableMenuCommand(int commandId, bool enabled);
  void Show(int showCommand);
  // Runs until the window is closed; returns the quit code.
  int RunMessageLoop();

  HWND Handle() const { return hwnd_; }
  const ScanLists& Lists() const { return lists_; }

  // Alt+F4 for this window is swallowed before it is dispatched.
  bool PreviewKey(const MSG& msg) const;

  // ScanObserver
  void ScanStarting() override;
  void ScanFinished(const std::string& summaryLine) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnPanelMessage(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnListMessage(HWND list, UINT msg, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  void LoadStep();
  void PaintFrames(HDC dc) const;
  void PaintHeader(HWND panel, HDC dc) const;
  void PaintFooter(HWND panel, HDC dc) const;
  void SetIndicator(const layout::IndicatorColours& colours);
  void SetStatus(const std::string& text);
  void RenderLists();
  void OnMenuCommand(int commandId);
  CommandContext Context();

  // The four lists' input, tooltips and context menu: app/list_input_win.cpp.
  void SubclassList(HWND list);
  void CreateListTooltip();
  int ListIndexOf(HWND list) const;  // -1 for other windows
  std::string SelectedLine(std::size_t listIndex) const;
  int TextWidth(const std::wstring& text) const;  // with the lists' font
  void OnListCommand(HWND list, int notification);
  bool OnListKey(std::size_t listIndex, WPARAM key);
  void OnListHover(std::size_t listIndex, LPARAM point);
  void ShowListMenu(std::size_t listIndex, LPARAM screenPoint);
  void RunListMenuCommand(std::size_t listIndex, int commandId);
  LRESULT OnListTooltipNotify(NMHDR* header);

  int X(int twips) const { return layout::ToPixels(twips, dpiX_); }
  int Y(int twips) const { return layout::ToPixels(twips, dpiY_); }
  UniqueFont MakeFont(const layout::Font& font) const;

  const platform::Machine& machine_;
  const StartupCaps caps_;
  power::Win32PowerPlatform& power_;
  desktop::Win32Desktop& desktop_;
  ScanLists lists_;
  ListMouse listMouse_;
  bool busy_ = false;  // the hourglass is over the window while a scan runs
  layout::IndicatorColours indicator_ = layout::kIndicatorScanning;

  HINSTANCE instance_ = nullptr;
  HWND hwnd_ = nullptr;
  HWND header_ = nullptr;
  HWND footer_ = nullptr;
  HWND usrType_ = nullptr;
  HWND status_ = nullptr;
  std::array<HWND, kCategoryCount> listTitles_{};
  std::array<HWND, kCategoryCount> listBoxes_{};
  std::size_t focusedList_ = 0;                               // the list the keyboard is in, or was in last
  HWND listTooltip_ = nullptr;                                // one tool per list, destroyed with the window
  std::array<int, kCategoryCount> hoverRow_{-1, -1, -1, -1};  // the line under the mouse
  std::wstring tooltipText_;                                  // what the tooltip shows, until it asks again
  HMENU menu_ = nullptr;                                      // owned by the window once attached
  UniqueBitmap logo_;
  int dpiX_ = 96;
  int dpiY_ = 96;

  // GDI objects owned for the window's lifetime.
  UniqueBrush windowBrush_;
  UniqueBrush panelBrush_;
  UniqueFont titleFont_;
  UniqueFont subTitleFont_;
  UniqueFont usrTypeFont_;
  UniqueFont listTitleFont_;
  UniqueFont listFont_;
  UniqueFont statusFont_;
};

}  // namespace runvane
