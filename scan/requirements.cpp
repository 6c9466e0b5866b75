/*
 * Parses and checks --require expressions against the scan's list lines. Words splits text on
 * spaces, NameKey builds the comparable form of a name, and SplitLineVersion finds a line's
 * version word using the qualifier rule. CompareVersions compares dotted numbers part by part
 * through CompareNumbers, working on digit strings so that no number can overflow.
 * CheckRequirement walks every category's lines in Categories() order, returns at the first line
 * that meets the requirement, and otherwise collects what it saw for the "found" text.
 */
#include "scan/requirements.h"

#include <algorithm>

#include "common/text.h"

namespace runvane {
namespace {

// What may follow a line's version and still leave it the version of the
// name before it; anything else makes the version part of a longer name
// (".NET Framework 4.8.1 Targeting Pack").
bool IsQualifier(std::string_view word) {
  static constexpr std::string_view kQualifiers[] = {"(x86)", "(x64)", "(arm64)", "Client", "Full"};
  for (const auto q : kQualifiers) {
    if (EqualsNoCase(word, q)) return true;
  }
  // "SP1", "SP2": service packs.
  return word.size() > 2 && EqualsNoCase(word.substr(0, 2), "SP") &&
         std::all_of(word.begin() + 2, word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "4", "4.7.2": digits separated by single dots.
bool IsDottedNumber(std::string_view text) {
  // The first and last characters are digits, so a dot is never last and text[i + 1] stays in
  // range. "4.7.2" passes, while "4.", ".4" and "4..7" fail.
  if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.' ? !IsDigit(text[i + 1]) : !IsDigit(text[i])) return false;
  }
  return true;
}

// Splits on spaces only, so runs of spaces yield no empty words; tabs stay inside words.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

std::string JoinWords(const std::vector<std::string>& words, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += (i ? " " : "") + words[i];
  return text;
}

std::vector<std::string> SplitDots(std::string_view version) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // "4.7.2" -> {"4","7","2"}; "4" -> {"4"}; an empty string gives one empty part.
  for (std::size_t dot; (dot = version.find('.', start)) != std::string_view::npos; start = dot + 1) {
    parts.emplace_back(version.substr(start, dot - start));
  }
  parts.emplace_back(version.substr(start));
  return parts;
}

// Two digit strings as numbers of any length: "0713" = "713" < "1000".
int CompareNumbers(std::string_view a, std::string_view b) {
  // Leading zeros are dropped but one digit is kept, so "000" -> "0" and "0713" -> "713".
  const auto strip = [](std::string_view s) {
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    return s;
  };
  a = strip(a);
  b = strip(b);
  // After stripping, the longer digit string is the larger number; at equal length, comparing
  // characters matches numeric order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace

std::string NameKey(std::string_view name) {
  const auto words = Words(name);
  return ToLower(JoinWords(words, words.size()));
}

ParsedRequirement ParseRequirement(std::string_view text) {
  const auto fail = [&](const std::string& why) {
    return ParsedRequirement{std::nullopt, "malformed requirement '" + std::string(text) + "': " + why};
  };
  Requirement r;
  r.text = std::string(text);
  std::string_view name = text;
  // Only the first ">=" splits the text: in "X>=4.7.2" the name is "X" and the version "4.7.2".
  const auto op = text.find(">=");
  if (op != std::string_view::npos) {
    name = text.substr(0, op);
    const std::string version = TrimSpaces(text.substr(op + 2));
    if (version.empty()) return fail("no version after >=");
    if (!IsDottedNumber(version)) return fail("the version must be numbers separated by dots, as 4.7.2");
    r.minimum = version;
  }
  // Any other operator left in the name is refused, e.g. "X=4" or "X>4".
  if (name.find_first_of("<>=") != std::string_view::npos) return fail("the only comparison is >=");
  r.name = TrimSpaces(name);
  if (r.name.empty()) return fail("no name");
  return {std::move(r), {}};
}

LineVersion SplitLineVersion(std::string_view line) {
  const auto words = Words(line);
  // Starts at word 1 so a name is never empty: a line that is just "12" is a name with no version.
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string_view word = words[i];
    // ".NET Framework 4.5+": a release newer than the table knows, 4.5 at least.
    if (!word.empty() && word.back() == '+') word.remove_suffix(1);
    if (!IsDottedNumber(word)) continue;
    // "Visual C++ 1998 6.0 (x86)": 1998 is followed by more than qualifiers, 6.0 is the version.
    if (!std::all_of(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end(), IsQualifier)) continue;
    // "Microsoft Windows Desktop Runtime - 6.0.25": the dash is no part of the name.
    std::size_t nameWords = i;
    // "Microsoft Windows Desktop Runtime - 6.0.25": the version is word 5 and the name keeps 4
    // words.
    if (nameWords > 1 && words[nameWords - 1] == "-") --nameWords;
    // The version is returned with its "+" removed: "4.5+" gives "4.5".
    return {JoinWords(words, nameWords), std::string(word)};
  }
  // No version word: the name is the whole line with its spaces collapsed.
  return {JoinWords(words, words.size()), std::nullopt};
}

int CompareVersions(std::string_view a, std::string_view b) {
  const auto pa = SplitDots(a);
  const auto pb = SplitDots(b);
  // The shorter version is padded with "0" parts, so "4.8" equals "4.8.0" and "4.10" beats "4.9".
  for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    const std::string_view x = i < pa.size() ? std::string_view(pa[i]) : "0";
    const std::string_view y = i < pb.size() ? std::string_view(pb[i]) : "0";
    if (const int c = CompareNumbers(x, y); c != 0) return c;
  }
  return 0;
}

RequirementResult CheckRequirement(const Requirement& requirement, const ScanLists& lists,
                                   const InstalledVersionOf& installed) {
  const std::string wanted = NameKey(requirement.name);
  // below is never set by ParseRequirement; only a requirement built elsewhere carries it.
  const bool anyVersion = !requirement.minimum && !requirement.below;
  const auto inRange = [&](const std::string& version) {
    return (!requirement.minimum || CompareVersions(version, *requirement.minimum) >= 0) &&
           (!requirement.below || CompareVersions(version, *requirement.below) < 0);
  };
  RequirementResult result;
  std::vector<std::string> seen;  // versions of the lines of that name, in list order, once each
  for (const CategoryInfo& c : Categories()) {
    for (const auto& line : lists[c.category].Lines()) {
      const LineVersion split = SplitLineVersion(line);
      const bool sameName = NameKey(split.name) == wanted;
      const bool wholeLine = NameKey(line) == wanted;
      if (!sameName && !wholeLine) continue;
      // A line named as a whole carries no version of its own.
      std::optional<std::string> version = split.version;
      // When the line as a whole equals the name, its version comes from the installed callback,
      // or there is none when the caller passes no callback.
      if (wholeLine) version = installed ? installed(line) : std::nullopt;
      // With no version bound, the first line of that name meets it, with its version or "" when
      // unknown.
      if (anyVersion) return {true, line, {}, version.value_or(""), {}};
      if (version && inRange(*version)) return {true, line, {}, *version, {}};
      const std::string text = version.value_or("no version");
      // Lines without a version record "no version", once, in seen but not in versions.
      if (std::find(seen.begin(), seen.end(), text) == seen.end()) seen.push_back(text);
      if (version && std::find(result.versions.begin(), result.versions.end(), *version) == result.versions.end()) {
        result.versions.push_back(*version);
      }
    }
  }
  // Lines ".NET Framework 3.5" and ".NET Framework 4.6.2" checked against >=4.7.2 give "found 3.5,
  // 4.6.2"; no line of that name gives "not found".
  result.found = seen.empty() ? "not found" : "found " + Join(seen, ", ");
  return result;
}

}  // namespace runvane
