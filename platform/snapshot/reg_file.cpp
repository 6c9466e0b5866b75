#include "platform/snapshot/reg_file.h"

#include <cctype>
#include <optional>
#include <vector>

#include "common/text.h"

namespace runvane::platform {
namespace {

enum class Format { Regedit4, Version5 };

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// The file as UTF-8 text: UTF-16LE and UTF-8 by their BOM, otherwise UTF-8
// when it decodes as such, else Windows-1252.
std::string DecodeFile(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::vector<std::uint8_t> raw(bytes.begin() + 2, bytes.end());
    return Utf16ToUtf8(Utf16FromLeBytes(raw));
  }
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Cp1252ToUtf8(bytes);
}

struct Line {
  int number;
  std::string text;
};

// Physical lines joined where a line ends in a backslash (long hex lists).
std::vector<Line> LogicalLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  int number = 0;
  bool continuing = false;
  while (pos <= text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string physical = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!physical.empty() && physical.back() == '\r') physical.pop_back();
    if (continuing) {
      const auto first = physical.find_first_not_of(" \t");
      lines.back().text += first == std::string::npos ? "" : physical.substr(first);
    } else {
      lines.push_back({number, physical});
    }
    std::string& current = lines.back().text;
    // Only a hex list continues; a quoted string ending in "\" does not.
    continuing = !current.empty() && current.back() == '\\' && current.find("=hex") != std::string::npos;
    if (continuing) current.pop_back();
    if (end == text.size()) break;
  }
  return lines;
}

std::string TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

struct KeyRef {
  RegRoot root;
  std::string path;
};

// "HKEY_LOCAL_MACHINE\SOFTWARE\x" -> {LocalMachine, "SOFTWARE\x"}. The
// classes root lives under HKLM\SOFTWARE\Classes; roots the program never
// reads (HKEY_USERS, HKEY_CURRENT_CONFIG) are skipped.
enum class RootResult { Ok, Ignored, Unknown };
RootResult ParseKeyName(std::string_view full, KeyRef& out) {
  const auto slash = full.find('\\');
  const std::string root(full.substr(0, slash));
  const std::string rest = slash == std::string_view::npos ? "" : std::string(full.substr(slash + 1));
  if (EqualsNoCase(root, "HKEY_LOCAL_MACHINE")) {
    out = {RegRoot::LocalMachine, rest};
  } else if (EqualsNoCase(root, "HKEY_CURRENT_USER")) {
    out = {RegRoot::CurrentUser, rest};
  } else if (EqualsNoCase(root, "HKEY_CLASSES_ROOT")) {
    out = {RegRoot::LocalMachine, rest.empty() ? "SOFTWARE\\Classes" : "SOFTWARE\\Classes\\" + rest};
  } else if (EqualsNoCase(root, "HKEY_USERS") || EqualsNoCase(root, "HKEY_CURRENT_CONFIG")) {
    return RootResult::Ignored;
  } else {
    return RootResult::Unknown;
  }
  return RootResult::Ok;
}

// A quoted string at text[pos] == '"'; sets pos past the closing quote.
std::optional<std::string> ParseQuoted(const std::string& text, std::size_t& pos) {
  std::string out;
  for (++pos; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c == '\\' && pos + 1 < text.size()) {
      const char next = text[++pos];
      if (next == '\\' || next == '"') {
        out += next;
      } else if (next == 'n') {
        out += '\n';
      } else if (next == '0') {
        out += '\0';
      } else {
        out += '\\';
        out += next;
      }
      continue;
    }
    out += c;
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view list) {
  std::vector<std::uint8_t> bytes;
  std::size_t pos = 0;
  while (pos < list.size()) {
    while (pos < list.size() && (list[pos] == ' ' || list[pos] == '\t')) ++pos;
    if (pos >= list.size()) break;
    std::size_t end = list.find(',', pos);
    if (end == std::string_view::npos) end = list.size();
    const std::string item = TrimBlanks(list.substr(pos, end - pos));
    if (item.empty() || item.size() > 2 || !std::isxdigit(static_cast<unsigned char>(item[0])) ||
        (item.size() == 2 && !std::isxdigit(static_cast<unsigned char>(item[1])))) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(item, nullptr, 16)));
    pos = end + 1;
  }
  return bytes;
}

bool IsStringType(std::uint32_t type) {
  return type == kRegSz || type == kRegExpandSz || type == kRegLink || type == kRegMultiSz;
}

// Parses the data after "=". Empty optional: malformed, with `why` set.
std::optional<RegValue> ParseData(std::string data, Format format, std::string& why) {
  data = TrimBlanks(data);
  if (!data.empty() && data[0] == '"') {
    std::size_t pos = 0;
    auto text = ParseQuoted(data, pos);
    if (!text || !TrimBlanks(data.substr(pos)).empty()) {
      why = "unterminated or malformed string value";
      return std::nullopt;
    }
    auto bytes = Utf16ToLeBytes(Utf8ToUtf16(*text));
    bytes.push_back(0);
    bytes.push_back(0);
    return RegValue{kRegSz, std::move(bytes)};
  }
  const std::string lower = ToLower(data);
  if (lower.rfind("dword:", 0) == 0) {
    const std::string digits = TrimBlanks(data.substr(6));
    if (digits.empty() || digits.size() > 8 ||
        digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      why = "bad dword value";
      return std::nullopt;
    }
    const auto v = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
    return RegValue{kRegDword,
                    {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                     static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)}};
  }
  if (lower.rfind("hex", 0) == 0) {
    std::uint32_t type = kRegBinary;
    std::size_t colon = 3;
    if (lower.size() > 3 && lower[3] == '(') {
      const auto close = lower.find(')', 4);
      const std::string number = close == std::string::npos ? "" : lower.substr(4, close - 4);
      if (number.empty() || number.size() > 8 || number.find_first_not_of("0123456789abcdef") != std::string::npos) {
        why = "bad hex(type) value";
        return std::nullopt;
      }
      type = static_cast<std::uint32_t>(std::stoul(number, nullptr, 16));
      colon = close + 1;
    }
    if (colon >= lower.size() || lower[colon] != ':') {
      why = "bad hex value";
      return std::nullopt;
    }
    auto bytes = ParseHexBytes(std::string_view(data).substr(colon + 1));
    if (!bytes) {
      why = "bad hex byte list";
      return std::nullopt;
    }
    // String data in an 8-bit file holds code-page bytes; store it as the
    // UTF-16LE the registry's W forms return.
    if (format == Format::Regedit4 && IsStringType(type)) {
      const std::string narrow(bytes->begin(), bytes->end());
      *bytes = Utf16ToLeBytes(Utf8ToUtf16(Cp1252ToUtf8(narrow)));
    }
    return RegValue{type, std::move(*bytes)};
  }
  why = "unknown value data";
  return std::nullopt;
}

}  // namespace

RegFileResult ApplyRegFile(std::string_view bytes, RegistryStore& store) {
  const std::string text = DecodeFile(bytes);
  const auto lines = LogicalLines(text);

  std::optional<Format> format;
  std::optional<KeyRef> key;  // current key; empty under an ignored root
  bool inIgnoredKey = false;

  for (const auto& [number, raw] : lines) {
    const std::string line = TrimBlanks(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    const auto fail = [&, n = number](std::string why) { return RegFileResult{false, n, std::move(why)}; };

    if (!format) {
      if (line == "REGEDIT4") {
        format = Format::Regedit4;
      } else if (line == "Windows Registry Editor Version 5.00") {
        format = Format::Version5;
      } else {
        return fail("not a registry file (expected REGEDIT4 or Windows Registry Editor Version 5.00)");
      }
      continue;
    }

    if (line[0] == '[') {
      if (line.back() != ']') return fail("key line without closing ]");
      std::string name = line.substr(1, line.size() - 2);
      const bool remove = !name.empty() && name[0] == '-';
      if (remove) name.erase(0, 1);
      KeyRef ref;
      switch (ParseKeyName(name, ref)) {
        case RootResult::Unknown:
          return fail("unknown registry root in [" + name + "]");
        case RootResult::Ignored:
          key.reset();
          inIgnoredKey = true;
          continue;
        case RootResult::Ok:
          break;
      }
      inIgnoredKey = false;
      if (remove) {
        // Values under a deleted key are not imported.
        store.DeleteKey(ref.root, ref.path);
        key.reset();
        inIgnoredKey = true;
      } else {
        store.CreateKey(ref.root, ref.path);
        key = ref;
      }
      continue;
    }

    // A value line: "name"=data, @=data, "name"=- (delete).
    std::string name;
    std::size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (line[0] == '"') {
      auto parsed = ParseQuoted(line, pos);
      if (!parsed) return fail("unterminated value name");
      name = std::move(*parsed);
    } else {
      return fail("line is neither a key, a value nor a comment");
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') return fail("value name without =");
    const std::string data = line.substr(pos + 1);
    if (inIgnoredKey) continue;
    if (!key) return fail("value outside of a key");
    if (TrimBlanks(data) == "-") {
      store.DeleteValue(key->root, key->path, name);
      continue;
    }
    std::string why;
    auto value = ParseData(data, *format, why);
    if (!value) return fail(why);
    store.SetValue(key->root, key->path, name, std::move(*value));
  }
  if (!format) return {false, 0, "empty file, not a registry file"};
  return {};
}

}  // namespace runvane::platform
