#include "service/service_config.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace runvane::service {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Fields(std::string_view s) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) fields.push_back(s.substr(start, i - start));
  }
  return fields;
}

// "version = 2.5.1" or "version=2.5.1": the value after "=", if the line is one.
bool VersionValue(std::string_view line, std::string_view& value) {
  constexpr std::string_view kKey = "version";
  if (line.substr(0, kKey.size()) != kKey) return false;
  const std::string_view rest = Trim(line.substr(kKey.size()));
  if (rest.empty() || rest.front() != '=') return false;
  value = Trim(rest.substr(1));
  return true;
}

bool IsVersion(std::string_view v) {
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  return v.size() == 5 && digit(v[0]) && v[1] == '.' && digit(v[2]) && v[3] == '.' && digit(v[4]);
}

// Only what can arrive unencoded in a query value.
bool IsSectionName(std::string_view s) {
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  }
  return !s.empty();
}

bool IsAddress(std::string_view s) { return s.starts_with("http://") || s.starts_with("https://"); }

}  // namespace

bool ParseIndex(std::string_view text, int& index) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
  return ec == std::errc() && end == text.data() + text.size();
}

ConfigResult ParseConfig(std::string_view text, const std::string& name) {
  ConfigResult result;
  std::map<std::pair<std::string, int>, int> pageLines;  // where each pair was first given
  int versionLine = 0;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    result.error = name + ":" + std::to_string(lineNo) + ": " + why;
    return result;
  };

  while (!text.empty()) {
    ++lineNo;
    const std::size_t eol = text.find('\n');
    const std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.empty() || line.front() == '#') continue;

    std::string_view version;
    if (VersionValue(line, version)) {
      if (versionLine != 0) return fail("version is given twice (first on line " + std::to_string(versionLine) + ")");
      if (!IsVersion(version)) {
        return fail("version '" + std::string(version) + "' must read digit.digit.digit, like 2.5.1");
      }
      result.config.version = version;
      versionLine = lineNo;
      continue;
    }

    const auto fields = Fields(line);
    if (fields.size() != 3) return fail("expected 'version = X.Y.Z' or 'SECTION INDEX ADDRESS'");
    const std::string section(fields[0]);
    int index = 0;
    if (!IsSectionName(section)) {
      return fail("section '" + section + "' may hold only letters, digits, '_', '-' and '.'");
    }
    if (!ParseIndex(fields[1], index)) {
      return fail("index '" + std::string(fields[1]) + "' is not a whole number from 0 up");
    }
    if (!IsAddress(fields[2])) {
      return fail("address '" + std::string(fields[2]) + "' must start with http:// or https://");
    }
    const auto [first, added] = pageLines.emplace(std::make_pair(section, index), lineNo);
    if (!added) {
      return fail(section + " " + std::to_string(index) + " is given twice (first on line " +
                  std::to_string(first->second) + ")");
    }
    result.config.pages[{section, index}] = std::string(fields[2]);
  }

  if (versionLine == 0) {
    result.error = name + ": no 'version = X.Y.Z' line";
    return result;
  }
  result.ok = true;
  return result;
}

ConfigResult LoadConfig(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  if (!in || std::filesystem::is_directory(path, ec)) {
    ConfigResult result;
    result.error = path + ": cannot read the file";
    return result;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ParseConfig(text, path);
}

}  // namespace runvane::service
