// "Is this runtime installed?": requirements on the scan's lines, for
// install scripts (runvane-scan --require).
//
//   EXPR    = NAME [ ">=" VERSION ]
//   NAME    = any text without "<", ">" or "="; spaces around it are ignored
//   VERSION = digits, optionally followed by "." digits, any number of times
//
// A line is read as NAME VERSION [QUALIFIER]: VERSION is the first word
// made of digits and dots (a trailing "+" allowed) after which stand only
// qualifiers: an architecture mark, a service pack or a framework profile
// ("(x64)", "SP1", "Client"). A line without such a word is a name only:
//   ".NET Framework 4.7.2"                -> ".NET Framework", 4.7.2
//   ".NET Runtime 8.0.1 (x86)"            -> ".NET Runtime", 8.0.1
//   ".NET Framework 4.5+"                 -> ".NET Framework", 4.5
//   "Visual C++ 1998 6.0 (x86)"           -> "Visual C++ 1998", 6.0
//   "DirectX 12"                          -> "DirectX", 12
//   ".NET Framework 4.8.1 Targeting Pack" -> the whole line, no version
//   "Visual C++ 2015-2022 (x64)"          -> the whole line, no version
// Names compare case-insensitively with runs of spaces taken as one.
// Without a version, a requirement is met by a line of that name, or by a
// line equal to it; with one, by a line of that name whose version is at
// least the given one, compared number by number with missing numbers as 0
// (4.8 = 4.8.0 < 4.8.1 < 4.10). A line equal to the name carries no version
// of its own ("Visual C++ 2015-2022 (x64)", "Visual C++ 2013 (x86)"): its
// version is that of the installed entry behind it, when the caller can
// say (InstalledVersions in scan/installed_version.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/scan.h"

namespace runvane {

struct Requirement {
  std::string text;                    // as written: ".NET Framework>=4.7.2"
  std::string name;                    // ".NET Framework"
  std::optional<std::string> minimum;  // "4.7.2"; empty: any version
  // Versions from this one on do not meet it ("2.0" up to, not including,
  // "4.0": a program of the 2.0 runtime). Never written on the command
  // line; the runtime check sets it.
  std::optional<std::string> below;
};

struct ParsedRequirement {
  std::optional<Requirement> requirement;
  std::string error;  // why the text is malformed, when requirement is empty
};
ParsedRequirement ParseRequirement(std::string_view text);

// A list line split as above.
struct LineVersion {
  std::string name;
  std::optional<std::string> version;  // "8.0.1"
};
LineVersion SplitLineVersion(std::string_view line);

// The form names compare in: lower case, single spaces, no outer spaces.
std::string NameKey(std::string_view name);

// <0, 0 or >0; both are dotted digit strings of any length.
int CompareVersions(std::string_view a, std::string_view b);

struct RequirementResult {
  bool met = false;
  std::string matchedLine;  // the first line in list order that meets it
  // When unmet, what the lines of that name hold: "found 3.5, 4.6.2",
  // "found no version" (a name-only line for a versioned requirement) or
  // "not found".
  std::string found;
  std::string version;  // the version it was met with, when known: "14.38.33130"
  // When unmet, the versions the lines of that name hold, once each in list
  // order: {"3.5", "4.6.2"} (empty for "found no version" and "not found").
  std::vector<std::string> versions;
};
// The version of the installed entry behind a line, or empty.
using InstalledVersionOf = std::function<std::optional<std::string>(const std::string& line)>;
RequirementResult CheckRequirement(const Requirement& requirement, const ScanLists& lists,
                                   const InstalledVersionOf& installed = {});

}  // namespace runvane
