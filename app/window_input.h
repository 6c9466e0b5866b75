// The main window's portable input rules: the last mouse button pressed over
// a list decides whether a double-click searches, and Alt+F4 is swallowed.
#pragma once

namespace runvane {

// Mouse buttons as the window reports them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

class ListMouse {
 public:
  void Pressed(int button) { lastListButton_ = button; }
  // A double-click searches only when the last press was with the left button.
  bool DoubleClickSearches() const { return lastListButton_ == kLeftButton; }
  int LastListButton() const { return lastListButton_; }

 private:
  int lastListButton_ = 0;  // 0 until the first press
};

// F4 with Alt and neither Ctrl nor Shift: the window keeps it from closing.
inline bool IsAltF4(bool isF4, bool alt, bool ctrl, bool shift) { return isF4 && alt && !ctrl && !shift; }

}  // namespace runvane
