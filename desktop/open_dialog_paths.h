// What the open dialog hands back with several files allowed: one full path,
// or the folder and then each file's name, every string ended by a NUL and
// the last by two: "C:\Games\0a.exe\0b.dll\0\0".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runvane::desktop {

// The full paths (UTF-8) of the files chosen, in the dialog's order.
std::vector<std::string> OpenDialogPaths(std::u16string_view buffer);

}  // namespace runvane::desktop
