// machine.ini as sections of lines, in file order. Comments (from ';') and
// blank lines are dropped; a section may appear more than once (one per
// row of a table fact).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runvane::platform {

struct IniLine {
  int number = 0;     // 1-based line in the file, for error messages
  std::string text;   // trimmed
  std::string key;    // lower-cased text before '=', empty without one
  std::string value;  // trimmed text after '='
  bool hasValue = false;
};

struct IniSection {
  std::string name;  // lower-cased, without the brackets
  int number = 0;
  std::vector<IniLine> lines;

  // The value of the last line with this key, or null.
  const IniLine* Find(std::string_view key) const;
};

struct IniParseResult {
  bool ok = true;
  int line = 0;
  std::string error;
  std::vector<IniSection> sections;
};

IniParseResult ParseMachineIni(std::string_view text);

}  // namespace runvane::platform
