#include "app/startup.h"

#include "platform/os_version.h"

namespace runvane {

std::string CommandLineArguments(std::string_view line) {
  // The program's path ends at the closing quote when it starts with one,
  // else at the first blank or tab, as Windows splits argv[0].
  std::size_t pos = 0;
  if (!line.empty() && line[0] == '"') {
    const std::size_t close = line.find('"', 1);
    pos = close == std::string_view::npos ? line.size() : close + 1;
  } else {
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
  }
  // Blanks are spaces and tabs: Windows separates the path from the
  // arguments with either.
  std::string_view rest = line.substr(pos);
  const std::size_t first = rest.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = rest.find_last_not_of(" \t");
  return std::string(rest.substr(first, last - first + 1));
}

bool IsSupportedWindowsVersion(const std::string& versionText) {
  return platform::LeadingVersionNumber(versionText) >= 5;
}

desktop::MessageBoxSpec UnsupportedVersionBox() {
  return {"Runvane", kUnsupportedVersionText, desktop::MessageIcon::Exclamation, desktop::MessageButtons::Ok, false};
}

}  // namespace runvane
