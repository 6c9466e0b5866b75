/*
 * LoadConfig opens the path without blocking, accepts only a regular file, reads it up to about
 * kMaxConfigBytes and hands the text to ParseConfig. ParseConfig walks the text line by line: it
 * drops a leading byte-order mark, trims each line, skips blank and '#' lines and refuses control
 * characters. A line with '=' after its first word is a setting, either version or one of
 * LimitSettings(), and each may be given once. Any other line must be a three-field page entry,
 * stored under (section, index). The first error returns with a "name:line:" prefix.
 */
#include "service/service_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include "service/printable.h"

namespace runvane::service {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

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

std::string Quoted(std::string_view text) { return "'" + Printable(text) + "'"; }

// "version = 2.5.1", "header_timeout=10": the key and value of a setting
// line; a page line has a blank, not "=", after its first word.
bool SettingLine(std::string_view line, std::string_view& key, std::string_view& value) {
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != '=') ++end;
  const std::string_view rest = Trim(line.substr(end));
  if (end == 0 || rest.empty() || rest.front() != '=') return false;
  key = line.substr(0, end);
  value = Trim(rest.substr(1));
  return true;
}

bool IsVersion(std::string_view v) {
  // Exactly five characters, so "2.5.1" passes and "10.0.0" does not.
  return v.size() == 5 && IsDigit(v[0]) && v[1] == '.' && IsDigit(v[2]) && v[3] == '.' && IsDigit(v[4]);
}

// Only what can arrive unencoded in a query value.
bool IsSectionName(std::string_view s) {
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  }
  return !s.empty();
}

// The first control character of a line (not the tab; NUL included).
std::optional<unsigned char> ControlCharacter(std::string_view line) {
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) return u;
  }
  return std::nullopt;
}

// "example.org", "example.org:8080", "[2001:db8::1]:443", "192.0.2.10".
bool IsHostAndPort(std::string_view authority) {
  std::string_view host = authority;
  std::string_view port;
  // A bracketed host may hold only hex digits, ':' and '.', must not be empty, and may be followed
  // only by ":PORT" with a non-empty port.
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    for (char c : authority.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && !after.starts_with(':')) return false;
    host = "h";
    port = after.empty() ? after : after.substr(1);
    if (!after.empty() && port.empty()) return false;
  } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
    if (port.empty()) return false;
  }
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  }
  int number = 0;
  return !host.empty() && (port.empty() || (port.size() <= 5 && ParseIndex(port, number) && number <= 65535));
}

// What is wrong with a page's address as the program would open it and the
// service send it in Location, or "" when nothing is.
std::string AddressProblem(std::string_view address) {
  const std::string shown = Quoted(address);
  std::string_view rest;
  if (address.starts_with("https://")) {
    rest = address.substr(8);
  } else if (address.starts_with("http://")) {
    rest = address.substr(7);
  } else {
    return "address " + shown + " must start with http:// or https://";
  }
  for (char c : address) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return "address " + shown + " holds a character beyond ASCII; write it percent-encoded (%C3%A9)";
    }
  }
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (!IsHostAndPort(authority)) {
    return "address " + shown + " must name a host after the scheme: letters, digits, '-' and '.', or [IPv6], " +
           "and an optional :PORT";
  }
  return "";
}

std::string SettingNames() {
  std::string names = "version";
  for (const LimitSetting& setting : LimitSettings()) names += std::string(", ") + setting.key;
  return names;
}

const LimitSetting* FindSetting(std::string_view key) {
  for (const LimitSetting& setting : LimitSettings()) {
    if (key == setting.key) return &setting;
  }
  return nullptr;
}

std::string Range(const LimitSetting& setting) {
  const std::string unit = std::string_view(setting.unit) == "s"       ? " seconds"
                           : std::string_view(setting.unit) == "bytes" ? " bytes"
                                                                       : "";
  return "a whole number from " + std::to_string(setting.min) + " to " + std::to_string(setting.max) + unit;
}

}  // namespace

bool ParseIndex(std::string_view text, int& index) {
  // from_chars would take a leading '-', hence the digit test; a value past int's range gives
  // result_out_of_range and returns false.
  if (text.empty() || !IsDigit(text.front())) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
  return ec == std::errc() && end == text.data() + text.size();
}

ConfigResult ParseConfig(std::string_view text, const std::string& name) {
  ConfigResult result;
  std::map<std::pair<std::string, int>, int> pageLines;  // where each pair was first given
  std::map<std::string, int, std::less<>> settingLines;  // where each setting was given
  int lineNo = 0;
  // lineNo is captured by reference, so the message names the line being read when fail is called.
  auto fail = [&](const std::string& why) {
    result.error = name + ":" + std::to_string(lineNo) + ": " + why;
    return result;
  };

  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    ++lineNo;
    const std::size_t eol = text.find('\n');
    const std::string_view line = Trim(text.substr(0, eol));
    // A final line without '\n' is still read, and a trailing '\n' adds no empty line.
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    // Skipped lines still count in lineNo, so errors point at the file's own line numbers; a
    // comment may hold control characters, since that check comes after this one.
    if (line.empty() || line.front() == '#') continue;
    if (const auto control = ControlCharacter(line)) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", *control);
      return fail(std::string("control character ") + code + " in the line; expected printable text");
    }

    std::string_view key;
    std::string_view value;
    if (SettingLine(line, key, value)) {
      const LimitSetting* limit = FindSetting(key);
      // Keys are compared as written, so "Version" is unknown.
      if (key != "version" && limit == nullptr) {
        return fail("unknown setting " + Quoted(key) + "; expected one of " + SettingNames() +
                    " (lower case), or 'SECTION INDEX ADDRESS'");
      }
      // The duplicate test comes before the value test, so a second "version" line is reported as
      // given twice whatever its value.
      const auto [first, added] = settingLines.emplace(std::string(key), lineNo);
      if (!added) {
        return fail(std::string(key) + " is given twice (first on line " + std::to_string(first->second) + ")");
      }
      if (limit == nullptr) {
        if (!IsVersion(value)) return fail("version " + Quoted(value) + " must read digit.digit.digit, like 2.5.1");
        result.config.version = value;
        continue;
      }
      int number = 0;
      if (!ParseIndex(value, number) || number < limit->min || number > limit->max) {
        return fail(std::string(limit->key) + " must be " + Range(*limit) + ", not " + Quoted(value));
      }
      // limit->field points at the ServiceLimits member of that table entry, so the table alone
      // decides which field a key sets.
      result.config.limits.*(limit->field) = number;
      continue;
    }

    const auto fields = Fields(line);
    // An address holding a blank splits into more fields and fails here.
    if (fields.size() != 3) return fail("expected 'version = X.Y.Z', 'KEY = VALUE' or 'SECTION INDEX ADDRESS'");
    const std::string section(fields[0]);
    int index = 0;
    if (!IsSectionName(section)) {
      return fail("section " + Quoted(section) + " may hold only letters, digits, '_', '-' and '.'");
    }
    if (!ParseIndex(fields[1], index)) {
      return fail("index " + Quoted(fields[1]) + " is not a whole number from 0 up");
    }
    if (const std::string problem = AddressProblem(fields[2]); !problem.empty()) return fail(problem);
    // Keyed on the parsed number, so "odbc 2" and "odbc 02" are the same pair.
    const auto [first, added] = pageLines.emplace(std::make_pair(section, index), lineNo);
    if (!added) {
      return fail(section + " " + std::to_string(index) + " is given twice (first on line " +
                  std::to_string(first->second) + ")");
    }
    result.config.pages[{section, index}] = std::string(fields[2]);
  }

  // Limits left out keep the values ServiceLimits starts with; only version is required.
  if (!settingLines.contains("version")) {
    result.error = name + ": no 'version = X.Y.Z' line";
    return result;
  }
  result.ok = true;
  return result;
}

ConfigResult LoadConfig(const std::string& path) {
  ConfigResult result;
  // Opened without waiting, so that a FIFO with no writer is refused below
  // instead of holding the start.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    result.error = path + ": cannot read the file";
    return result;
  }
  // Closes the descriptor on every return below, including the one through ParseConfig.
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.error = path + ": not a regular file; expected a text file (not a folder, FIFO or device)";
    return result;
  }
  std::string text;
  char chunk[65536];
  // Reading goes on while the text is at most kMaxConfigBytes. A file of exactly 1 MiB gets its
  // final zero-byte read and is parsed, while a file of 1 MiB plus one byte reaches 1,048,577
  // bytes and ends the loop.
  while (text.size() <= kMaxConfigBytes) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = path + ": cannot read the file";
      return result;
    }
    if (n == 0) return ParseConfig(text, path);
    text.append(chunk, static_cast<std::size_t>(n));
  }
  result.error = path + ": larger than " + std::to_string(kMaxConfigBytes >> 20) + " MiB; expected a short text file";
  return result;
}

}  // namespace runvane::service
