// The main window's layout in twips (1440 per inch: 15 twips are one pixel
// at 96 dpi), its colours and fonts, converted to pixels at the screen's dpi.
#pragma once

#include <array>
#include <cstdint>

#include "scan/categories.h"

namespace runvane::layout {

struct Twips {
  int x, y, width, height;
};

struct Rgb {
  std::uint8_t r, g, b;
};

// The client area. The frames span 90 .. 14010 across and the footer
// starts below them at 5055, so these are the inner measures that the
// whole layout fits in; the outer size follows from the caption, menu bar
// and border of the running system.
inline constexpr int kClientWidth = 14100;
inline constexpr int kClientHeight = 5385;

inline constexpr int kHeaderHeight = 915;  // docked to the top, full width
inline constexpr int kFooterHeight = 330;  // docked to the bottom, full width

// Relative to the header.
inline constexpr Twips kLogo = {115, 105, 720, 720};
inline constexpr Twips kTitle = {945, 90, 0, 0};      // sized to its text
inline constexpr Twips kSubTitle = {945, 495, 0, 0};  // sized to its text
inline constexpr Twips kUsrType = {12150, 345, 1815, 210};

// Relative to the client area; one per list, left to right.
inline constexpr std::array<Twips, kCategoryCount> kListTitles = {
    {{135, 1045, 3300, 195}, {3645, 1045, 3300, 195}, {7155, 1045, 3300, 195}, {10665, 1045, 3300, 195}}};
inline constexpr std::array<Twips, kCategoryCount> kLists = {
    {{135, 1305, 3300, 3600}, {3645, 1305, 3300, 3600}, {7155, 1305, 3300, 3600}, {10665, 1305, 3300, 3600}}};
inline constexpr std::array<Twips, kCategoryCount> kFrames = {
    {{90, 990, 3390, 3960}, {3600, 990, 3390, 3960}, {7110, 990, 3390, 3960}, {10620, 990, 3390, 3960}}};

// Relative to the footer.
inline constexpr Twips kIndicator = {90, 65, 195, 195};
inline constexpr Twips kStatus = {405, 50, 12090, 210};

inline constexpr Rgb kWindowBack = {44, 44, 44};
inline constexpr Rgb kPanelBack = {64, 64, 64};  // header, footer and lists
inline constexpr Rgb kText = {255, 255, 255};
inline constexpr Rgb kFrameBorder = {192, 0, 0};

// The scan indicator's colours.
struct IndicatorColours {
  Rgb fill, border;
};
inline constexpr IndicatorColours kIndicatorScanning = {{128, 128, 128}, {192, 192, 192}};
inline constexpr IndicatorColours kIndicatorReady = {{48, 48, 48}, {192, 0, 0}};

struct Font {
  const char* face;
  int hundredthsOfPoint;  // 825 = 8.25 pt
  bool bold;
};
inline constexpr int kCentralEuropeanCharset = 238;
inline constexpr Font kDefaultFont = {"Tahoma", 825, false};
inline constexpr Font kTitleFont = {"Tahoma", 1425, true};
inline constexpr Font kSubTitleFont = {"Tahoma", 1200, false};
inline constexpr Font kUsrTypeFont = {"Tahoma", 900, false};
inline constexpr Font kListTitleFont = {"Tahoma", 825, true};
inline constexpr Font kListFont = {"Tahoma", 900, false};
inline constexpr Font kStatusFont = {"Tahoma", 900, false};

// Twips to pixels at `dpi` dots per inch, rounded to the nearest pixel:
// 1045 twips are 70 pixels at 96 dpi, 87 at 120.
int ToPixels(int twips, int dpi);

// A font's cell height in pixels for a negative LOGFONT height: 8.25 pt at
// 96 dpi is 11.
int FontPixelHeight(const Font& font, int dpi);

}  // namespace runvane::layout
