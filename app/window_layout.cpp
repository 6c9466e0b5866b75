#include "app/window_layout.h"

namespace runvane::layout {

int ToPixels(int twips, int dpi) {
  const long long scaled = static_cast<long long>(twips) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440 : -((-scaled + 720) / 1440));
}

int FontPixelHeight(const Font& font, int dpi) {
  // points * dpi / 72, with the points in hundredths.
  return static_cast<int>((static_cast<long long>(font.hundredthsOfPoint) * dpi + 3600) / 7200);
}

}  // namespace runvane::layout
