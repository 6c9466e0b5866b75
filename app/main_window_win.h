// The program's only window: its layout and painting, the scan indicator
// and status line, and the menu, whose commands it hands, with their
// context, to the features. The result lists are its ListPanel
// (app/list_panel_win.h). One instance per process.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "app/list_panel_win.h"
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

class MainWindow final : public ScanObserver, private ListHost {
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
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnPanelMessage(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam);
  // What the window and its header and footer panels answer alike: the
  // labels' colours over `back`, the hourglass while a scan runs.
  std::optional<LRESULT> OnSharedMessage(UINT msg, WPARAM wParam, HBRUSH back) const;

  void CreateControls();
  void LoadStep();
  void PaintFrames(HDC dc) const;
  void PaintHeader(HWND panel, HDC dc) const;
  void PaintFooter(HWND panel, HDC dc) const;
  void SetIndicator(const layout::IndicatorColours& colours);
  void SetStatus(const std::string& text);
  void OnMenuCommand(int commandId);

  // ListHost
  CommandContext Context() override;
  bool Busy() const override { return busy_; }

  int X(int twips) const { return layout::ToPixels(twips, dpiX_); }
  int Y(int twips) const { return layout::ToPixels(twips, dpiY_); }
  UniqueFont MakeFont(const layout::Font& font) const;

  const platform::Machine& machine_;
  const StartupCaps caps_;
  power::Win32PowerPlatform& power_;
  desktop::Win32Desktop& desktop_;
  ScanLists lists_;
  ListPanel listPanel_;
  bool busy_ = false;  // the hourglass is over the window while a scan runs
  layout::IndicatorColours indicator_ = layout::kIndicatorScanning;

  HINSTANCE instance_ = nullptr;
  HWND hwnd_ = nullptr;
  HWND header_ = nullptr;
  HWND footer_ = nullptr;
  HWND usrType_ = nullptr;
  HWND status_ = nullptr;
  std::array<HWND, kCategoryCount> listTitles_{};
  HMENU menu_ = nullptr;  // owned by the window once attached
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
