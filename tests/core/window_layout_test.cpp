// The main window's layout: twips to pixels, font heights, and that every
// element fits where the layout puts it.
#include "app/window_layout.h"

#include <gtest/gtest.h>

#include "app/window_input.h"

namespace runvane::layout {
namespace {

struct PixelCase {
  int twips, dpi, want;
};

// ToPixels rounds twips × dpi / 1440 to the nearest pixel: 7 twips at 96 dpi is 0.47, giving 0; 8
// twips is 0.53, giving 1; 195 twips at 144 dpi is 19.5, giving 20.
TEST(ToPixels, FifteenTwipsArePixelAt96Dpi) {
  const PixelCase cases[] = {
      {14100, 96, 940},   {5385, 96, 359}, {915, 96, 61}, {1045, 96, 70}, {1045, 120, 87},
      {14100, 120, 1175}, {195, 144, 20},  {0, 96, 0},    {7, 96, 0},     {8, 96, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ToPixels(c.twips, c.dpi), c.want) << c.twips << " at " << c.dpi;
}

// Font heights scale with the dpi: the list font is 12 pixels at 96 dpi and 12 × 120 / 96 = 15 at
// 120.
TEST(FontPixelHeight, PointsAtTheScreenDpi) {
  EXPECT_EQ(FontPixelHeight(kDefaultFont, 96), 11);
  EXPECT_EQ(FontPixelHeight(kListFont, 96), 12);
  EXPECT_EQ(FontPixelHeight(kTitleFont, 96), 19);
  EXPECT_EQ(FontPixelHeight(kSubTitleFont, 96), 16);
  EXPECT_EQ(FontPixelHeight(kListFont, 120), 15);
}

// kFrames, kListTitles and kLists are parallel arrays; each frame must hold its title and list and
// sit between the header and the footer.
TEST(Layout, EachFrameHoldsItsTitleAndListBetweenHeaderAndFooter) {
  const int footerTop = kClientHeight - kFooterHeight;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Twips f = kFrames[i];
    for (const Twips inner : {kListTitles[i], kLists[i]}) {
      EXPECT_GE(inner.x, f.x);
      EXPECT_GE(inner.y, f.y);
      EXPECT_LE(inner.x + inner.width, f.x + f.width);
      EXPECT_LE(inner.y + inner.height, f.y + f.height);
    }
    EXPECT_GE(f.y, kHeaderHeight);
    EXPECT_LE(f.y + f.height, footerTop);
    EXPECT_LE(f.x + f.width, kClientWidth);
    if (i > 0) {
      // Each frame must start strictly to the right of the end of the one before it, so
      // neighbouring frames neither touch nor overlap.
      EXPECT_GT(f.x, kFrames[i - 1].x + kFrames[i - 1].width);
    }
  }
  EXPECT_LE(kUsrType.x + kUsrType.width, kClientWidth);
  EXPECT_LE(kStatus.x + kStatus.width, kClientWidth);
  EXPECT_LE(kLogo.y + kLogo.height, kHeaderHeight);
}

// No button is noted at first; only a left press lets a double-click search, and any later right
// or middle press turns that off again, the middle one being noted as 4.
TEST(ListMouse, OnlyALeftPressMakesADoubleClickSearch) {
  ListMouse mouse;
  EXPECT_EQ(mouse.LastListButton(), 0);
  EXPECT_FALSE(mouse.DoubleClickSearches());
  mouse.Pressed(kLeftButton);
  EXPECT_TRUE(mouse.DoubleClickSearches());
  mouse.Pressed(kRightButton);
  EXPECT_FALSE(mouse.DoubleClickSearches());
  mouse.Pressed(kMiddleButton);
  EXPECT_EQ(mouse.LastListButton(), 4);
  EXPECT_FALSE(mouse.DoubleClickSearches());
}

// Of the five cases, only the first two arguments true with the last two false gives true.
TEST(IsAltF4, OnlyAltAlone) {
  EXPECT_TRUE(IsAltF4(true, true, false, false));
  EXPECT_FALSE(IsAltF4(true, false, false, false));
  EXPECT_FALSE(IsAltF4(true, true, true, false));
  EXPECT_FALSE(IsAltF4(true, true, false, true));
  EXPECT_FALSE(IsAltF4(false, true, false, false));
}

}  // namespace
}  // namespace runvane::layout
