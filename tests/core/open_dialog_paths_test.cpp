// The open dialog's answer with several files allowed, read into full paths.
#include "desktop/open_dialog_paths.h"

#include <gtest/gtest.h>

namespace runvane::desktop {
namespace {

// A buffer with one name before the final NUL is a full path. With more, the first name is the
// folder and each later name is joined to it with a backslash, unless the folder already ends in
// one. Names come back as UTF-8, and an empty first name gives no paths.
TEST(OpenDialogPaths, OneFileOrAFolderWithItsNames) {
  using namespace std::string_view_literals;
  struct Case {
    const char* name;
    std::u16string_view buffer;
    std::vector<std::string> want;
  };
  // The sv literals keep their embedded NULs in the view's length; a plain literal would end the
  // view at the first NUL.
  const Case cases[] = {
      {"one file: its full path", u"C:\\Games\\Game.exe\0\0"sv, {"C:\\Games\\Game.exe"}},
      {"several: the folder, then each name",
       u"C:\\Games\0Game.exe\0engine.dll\0\0"sv,
       {"C:\\Games\\Game.exe", "C:\\Games\\engine.dll"}},
      {"a drive's root already ends with a backslash", u"D:\\\0a.exe\0b.exe\0\0"sv, {"D:\\a.exe", "D:\\b.exe"}},
      {"names beyond ASCII",
       u"C:\\Spiele\0\u00DCber.exe\0\u6E38\u620F.exe\0\0"sv,
       {"C:\\Spiele\\\xC3\x9C"
        "ber.exe",
        "C:\\Spiele\\\xE6\xB8\xB8\xE6\x88\x8F.exe"}},
      {"nothing chosen", u"\0\0"sv, {}},
      {"no final NUL: the buffer's end ends the last name", u"C:\\x\0a.exe"sv, {"C:\\x\\a.exe"}},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenDialogPaths(c.buffer), c.want) << c.name;
}

}  // namespace
}  // namespace runvane::desktop
