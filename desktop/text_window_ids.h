// Control ids of the text window (Desktop::ShowTextWindow). The end-to-end
// test driver includes this header to find its text and buttons.
#pragma once

namespace runvane::desktop {

inline constexpr int kTextWindowText = 100;  // the read-only edit control
inline constexpr int kTextWindowCopy = 101;  // "Copy"
inline constexpr int kTextWindowClose = 1;   // "Close", IDOK: Enter closes too

}  // namespace runvane::desktop
