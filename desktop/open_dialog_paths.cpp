/*
 * Splits the dialog's NUL-separated buffer into strings, then passes a lone full path through or
 * joins the folder with each file name, converting each path to UTF-8.
 */
#include "desktop/open_dialog_paths.h"

#include "common/text.h"

namespace runvane::desktop {

std::vector<std::string> OpenDialogPaths(std::u16string_view buffer) {
  std::vector<std::u16string_view> parts;
  // Stops at the empty string that the closing double NUL leaves, so an empty buffer gives no
  // paths and parts[0] is never empty.
  for (std::size_t at = 0; at < buffer.size() && buffer[at] != u'\0';) {
    std::size_t end = buffer.find(u'\0', at);
    if (end == std::u16string_view::npos) end = buffer.size();
    parts.push_back(buffer.substr(at, end - at));
    at = end + 1;
  }
  std::vector<std::string> paths;
  if (parts.size() == 1) paths.push_back(Utf16ToUtf8(parts[0]));
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::u16string path(parts[0]);
    if (path.back() != u'\\') path += u'\\';  // a drive's root ends with one already: "C:\"
    paths.push_back(Utf16ToUtf8(path + std::u16string(parts[i])));
  }
  return paths;
}

}  // namespace runvane::desktop
