// Files dropped onto the window: the paths read from a drop as Explorer
// makes it (a DROPFILES block with the paths in UTF-16 after it), under the
// real shell32.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types they use.
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/window_helpers_win.h"

namespace runvane {
namespace {

// A drop of the paths, each ended by a NUL and the list by one more.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const auto& p : paths) list += p + L'\0';
  list += L'\0';
  const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST(DroppedFiles, EveryPathInUtf8AsDropped) {
  const HDROP drop = MakeDrop({L"C:\\Games\\Game.exe", L"D:\\Spiele\\\u00DCber", L"C:\\\u6E38\u620F\\a.dll"});
  EXPECT_EQ(TakeDroppedPaths(drop), (std::vector<std::string>{"C:\\Games\\Game.exe",
                                                              "D:\\Spiele\\\xC3\x9C"
                                                              "ber",
                                                              "C:\\\xE6\xB8\xB8\xE6\x88\x8F\\a.dll"}));
}

}  // namespace
}  // namespace runvane
