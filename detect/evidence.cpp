/*
 * Builds Evidence records and turns them into the one-line text of --explain. Every registry
 * constructor passes its key path through KeyPathText, so stored paths never end in a backslash.
 */
#include "detect/evidence.h"

#include "common/text.h"

namespace runvane::detect {
namespace {

// "SOFTWARE\dotnet\...\Microsoft.NETCore.App\" is read as its key; the
// trailing backslash changes nothing and would only clutter the text.
std::string KeyPathText(std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

}  // namespace

Evidence Evidence::Value(platform::RegRoot root, std::string_view keyPath, std::string_view valueName) {
  return {Kind::RegistryValue, root, KeyPathText(keyPath), std::string(valueName), false};
}

Evidence Evidence::Key(platform::RegRoot root, std::string_view keyPath) {
  return {Kind::RegistryKey, root, KeyPathText(keyPath), {}, false};
}

Evidence Evidence::File(std::string_view path) {
  // File evidence stores LocalMachine only as a filler root; DescribeEvidence returns before
  // looking at it.
  return {Kind::File, platform::RegRoot::LocalMachine, std::string(path), {}, false};
}

Evidence Evidence::MissingValue(platform::RegRoot root, std::string_view keyPath, std::string_view valueName) {
  // MissingValue is built through Value, so its path is trimmed the same way.
  Evidence e = Value(root, keyPath, valueName);
  e.missing = true;
  return e;
}

std::string DescribeEvidence(const Evidence& e) {
  if (e.kind == Evidence::Kind::File) return "from file " + e.path;
  // Any root other than LocalMachine prints as HKCU, and the view is judged from the path text
  // alone, case ignored.
  std::string text = e.root == platform::RegRoot::LocalMachine ? "from HKLM" : "from HKCU";
  text += ContainsNoCase(e.path, "\\WOW6432Node\\") ? " (32-bit view) " : " (native view) ";
  text += e.path;
  if (e.kind == Evidence::Kind::RegistryValue) text += " : " + (e.valueName.empty() ? "(default)" : e.valueName);
  if (e.missing) text += " (not set)";
  return text;
}

}  // namespace runvane::detect
