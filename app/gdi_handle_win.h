// Owners for GDI objects and menus, on the handle template of the platform layer.
#pragma once

#include <windows.h>

#include "platform/win/unique_handle_win.h"

namespace runvane {

template <typename Object>
struct GdiObjectTraits {
  static Object Invalid() { return nullptr; }
  static void Close(Object object) { DeleteObject(object); }
};

struct MenuTraits {
  static HMENU Invalid() { return nullptr; }
  static void Close(HMENU menu) { DestroyMenu(menu); }
};

using UniqueFont = platform::UniqueHandle<HFONT, GdiObjectTraits<HFONT>>;
using UniqueBrush = platform::UniqueHandle<HBRUSH, GdiObjectTraits<HBRUSH>>;
using UniquePen = platform::UniqueHandle<HPEN, GdiObjectTraits<HPEN>>;
using UniqueBitmap = platform::UniqueHandle<HBITMAP, GdiObjectTraits<HBITMAP>>;
// A menu not yet attached to a window; SetMenu hands it over (release()).
using UniqueMenu = platform::UniqueHandle<HMENU, MenuTraits>;

// The screen's device context for the time of a measurement.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_) ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// A memory device context compatible with `dc`, deleted on scope exit.
class MemoryDc {
 public:
  explicit MemoryDc(HDC dc) : dc_(CreateCompatibleDC(dc)) {}
  ~MemoryDc() {
    if (dc_) DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// Selects an object into a DC and puts the old one back on scope exit.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~SelectedObject() { SelectObject(dc_, old_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace runvane
