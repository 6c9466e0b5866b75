/*
 * Splits machine.ini text at each LF, drops everything from the first ';' and trims the rest, then
 * files each remaining line under the latest [name] line; the first error ends the parse and
 * returns no sections.
 */
#include "platform/snapshot/machine_ini.h"

#include "common/text.h"

namespace runvane::platform {
namespace {

// Blanks, tabs and the CR of a CR LF file.
std::string TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

const IniLine* IniSection::Find(std::string_view key) const {
  const IniLine* found = nullptr;
  // Every line is scanned, so a key given twice in one section answers with its later value.
  for (const IniLine& line : lines) {
    if (line.hasValue && line.key == key) found = &line;
  }
  return found;
}

IniParseResult ParseMachineIni(std::string_view text) {
  IniParseResult result;
  int number = 0;
  std::size_t pos = 0;
  // With <=, text that ends in LF yields one more, empty line, and empty text is read as a single
  // empty line.
  while (pos <= text.size()) {
    const std::size_t end = text.find('\n', pos);
    std::string raw(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++number;
    const std::string line = TrimBlanks(raw.substr(0, raw.find(';')));
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return {false, number, "section line without closing ]", {}};
      result.sections.push_back({ToLower(TrimBlanks(line.substr(1, line.size() - 2))), number, {}});
      continue;
    }
    if (result.sections.empty()) return {false, number, "line outside of a section", {}};
    // A line without '=' is kept with an empty key and hasValue false, and Find skips it.
    IniLine entry{number, line, {}, {}, false};
    if (const auto eq = line.find('='); eq != std::string::npos) {
      entry.key = ToLower(TrimBlanks(line.substr(0, eq)));
      entry.value = TrimBlanks(line.substr(eq + 1));
      entry.hasValue = true;
    }
    result.sections.back().lines.push_back(std::move(entry));
  }
  return result;
}

}  // namespace runvane::platform
