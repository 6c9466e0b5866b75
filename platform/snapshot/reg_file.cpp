/*
 * Imports registry export text into a RegistryStore as it streams in. Chunks reach
 * RegFileReader::Feed, and State decodes each one to UTF-8 and cuts it into physical lines,
 * holding a cut line in `partial`. It joins hex lists continued with a trailing backslash into one
 * logical line and applies each logical line to the store as the header, a key line or a value
 * line. The first malformed line stops the import and is what Finish reports. ApplyRegFile and
 * ApplyRegFileAt choose the encoding from a byte order mark or from a UTF-8 check of the whole
 * input.
 */
#include "platform/snapshot/reg_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/text.h"
#include "platform/local_files.h"

namespace runvane::platform {
namespace {

enum class Format { Regedit4, Version5 };

// Whether bytes fed in chunks form UTF-8, split sequences included.
class Utf8Check {
 public:
  // A lead byte 110xxxxx, 1110xxxx or 11110xxx sets one, two or three pending bytes, and each of
  // those must be 10xxxxxx. Any other byte from 0x80 up that stands outside a sequence fails. Only
  // these bit patterns are checked. Example: C3 A9 sets pending_ to 1, and A9 & C0 is 80.
  void Feed(std::string_view bytes) {
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (pending_ > 0) {
        if ((b & 0xC0) != 0x80) ok_ = false;
        --pending_;
      } else if (b >= 0x80) {
        pending_ = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 0;
        if (pending_ == 0) ok_ = false;
      }
    }
  }
  bool Ok() const { return ok_ && pending_ == 0; }

 private:
  int pending_ = 0;
  bool ok_ = true;
};

std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "1f" -> 31; empty when not 1 to `maxDigits` hex digits.
std::optional<std::uint32_t> ParseHexNumber(std::string_view digits, std::size_t maxDigits) {
  if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
  std::uint32_t v = 0;
  for (const char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  return v;
}

// UTF-8 text as the UTF-16LE bytes the registry's W forms return, with
// room for the terminator the caller may add.
std::vector<std::uint8_t> Utf16LeBytes(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  // Each UTF-8 byte yields at most two UTF-16 bytes (a 4-byte sequence becomes a 4-byte surrogate
  // pair), and 2 more bytes cover the terminator.
  out.reserve(2 * utf8.size() + 2);
  const auto unit = [&](char16_t u) {
    out.push_back(static_cast<std::uint8_t>(u));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  };
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // ASCII text widens byte by byte, so "A" becomes 41 00.
  if (ascii) {
    for (const char c : utf8) unit(static_cast<char16_t>(c));
    return out;
  }
  for (const char16_t u : Utf8ToUtf16(utf8)) unit(u);
  return out;
}

struct KeyRef {
  RegRoot root;
  std::string path;
};

// "HKEY_LOCAL_MACHINE\SOFTWARE\x" -> {LocalMachine, "SOFTWARE\x"}. The
// classes root lives under HKLM\SOFTWARE\Classes; roots the program never
// reads (HKEY_USERS, HKEY_CURRENT_CONFIG) are skipped.
enum class RootResult { Ok, Ignored, Unknown };
// The root is the text before the first backslash, matched without case, and a bare root gives an
// empty path. Example: "HKEY_CLASSES_ROOT\.txt" becomes {LocalMachine, "SOFTWARE\Classes\.txt"}.
RootResult ParseKeyName(std::string_view full, KeyRef& out) {
  const auto slash = full.find('\\');
  const std::string_view root = full.substr(0, slash);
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
std::optional<std::string> ParseQuoted(std::string_view text, std::size_t& pos) {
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

// "01, 02,ff" -> {1, 2, 255}; empty optional when an item is not 1 or 2 hex digits.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view list) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(list.size() / 3 + 1);
  std::size_t pos = 0;
  // A trailing comma is accepted ("01," gives {1}), but an empty item between two commas fails,
  // and an empty list gives zero bytes.
  while (pos < list.size()) {
    while (pos < list.size() && (list[pos] == ' ' || list[pos] == '\t')) ++pos;
    if (pos >= list.size()) break;
    std::size_t end = list.find(',', pos);
    if (end == std::string_view::npos) end = list.size();
    const auto byte = ParseHexNumber(TrimBlanks(list.substr(pos, end - pos)), 2);
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*byte));
    pos = end + 1;
  }
  return bytes;
}

bool IsStringType(std::uint32_t type) {
  return type == kRegSz || type == kRegExpandSz || type == kRegLink || type == kRegMultiSz;
}

// Parses the data after "=". Empty optional: malformed, with `why` set.
std::optional<RegValue> ParseData(std::string_view data, Format format, std::string& why) {
  data = TrimBlanks(data);
  if (!data.empty() && data[0] == '"') {
    std::size_t pos = 0;
    auto text = ParseQuoted(data, pos);
    if (!text || !TrimBlanks(data.substr(pos)).empty()) {
      why = "unterminated or malformed string value";
      return std::nullopt;
    }
    auto bytes = Utf16LeBytes(*text);
    bytes.push_back(0);
    bytes.push_back(0);
    return RegValue{kRegSz, std::move(bytes)};
  }
  if (StartsNoCase(data, "dword:")) {
    const auto v = ParseHexNumber(TrimBlanks(data.substr(6)), 8);
    if (!v) {
      why = "bad dword value";
      return std::nullopt;
    }
    // Little-endian, so dword:12345678 stores 78 56 34 12.
    return RegValue{kRegDword,
                    {static_cast<std::uint8_t>(*v), static_cast<std::uint8_t>(*v >> 8),
                     static_cast<std::uint8_t>(*v >> 16), static_cast<std::uint8_t>(*v >> 24)}};
  }
  if (StartsNoCase(data, "hex")) {
    std::uint32_t type = kRegBinary;
    std::size_t colon = 3;
    // The n in hex(n) is also hex, up to 8 digits, and the ':' must follow ')' at once.
    if (data.size() > 3 && data[3] == '(') {
      const auto close = data.find(')', 4);
      const auto number = close == std::string_view::npos ? std::nullopt : ParseHexNumber(data.substr(4, close - 4), 8);
      if (!number) {
        why = "bad hex(type) value";
        return std::nullopt;
      }
      type = *number;
      colon = close + 1;
    }
    if (colon >= data.size() || data[colon] != ':') {
      why = "bad hex value";
      return std::nullopt;
    }
    auto bytes = ParseHexBytes(data.substr(colon + 1));
    if (!bytes) {
      why = "bad hex byte list";
      return std::nullopt;
    }
    // String data in an 8-bit file holds code-page bytes; store it as the
    // UTF-16LE the registry's W forms return.
    if (format == Format::Regedit4 && IsStringType(type)) {
      const std::string narrow(bytes->begin(), bytes->end());
      *bytes = Utf16LeBytes(Cp1252ToUtf8(narrow));
    }
    return RegValue{type, std::move(*bytes)};
  }
  why = "unknown value data";
  return std::nullopt;
}

}  // namespace

// Everything that must survive between Feed calls: the decoder's carry, a cut line, a joined hex
// list, the current key and the first error.
struct RegFileReader::State {
  State(RegistryStore& s, RegFileEncoding e) : store(s), encoding(e) {}

  RegistryStore& store;
  RegFileEncoding encoding;

  std::string carry;    // UTF-16 bytes of a unit or surrogate pair cut by the chunk end
  std::string partial;  // a physical line cut by the chunk end
  std::string logical;  // a hex list continued over several lines
  // The physical line where the logical line began, so an error in a joined hex list points at
  // that first line.
  int logicalNumber = 0;
  bool continuing = false;
  int number = 0;  // physical lines seen

  std::optional<Format> format;
  RegistryStore::KeyHandle key = nullptr;  // current key; null under an ignored root
  // The parent of the last key line: exports list siblings one after
  // another (thousands of CLSIDs), so the next key usually starts there.
  RegistryStore::KeyHandle parent = nullptr;
  RegRoot parentRoot = RegRoot::LocalMachine;
  std::string parentPath;
  // While set, values under an ignored root or a deleted key are dropped without any error.
  bool inIgnoredKey = false;
  bool sawAnyLine = false;
  RegFileResult result;

  // The chunk as UTF-8 text.
  void Decode(std::string_view bytes, std::string& out) {
    // UTF-8 needs no carry because lines are split only at the '\n' byte, so a sequence cut at the
    // chunk end waits as raw bytes in partial. CP1252 uses one byte per character.
    if (encoding == RegFileEncoding::Utf8) {
      out.assign(bytes);
      return;
    }
    if (encoding == RegFileEncoding::Cp1252) {
      out = Cp1252ToUtf8(bytes);
      return;
    }
    // An odd last byte stays in carry for the next chunk. Example: 5 bytes give 2 units and leave
    // 1 byte.
    carry.append(bytes);
    std::size_t units = carry.size() / 2;
    // A high surrogate at the end waits for its partner in the next chunk.
    if (units > 0) {
      const auto last = static_cast<char16_t>(static_cast<unsigned char>(carry[2 * units - 2]) |
                                              (static_cast<unsigned char>(carry[2 * units - 1]) << 8));
      if (last >= 0xD800 && last <= 0xDBFF) --units;
    }
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i) {
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(carry[2 * i]) |
                                      (static_cast<unsigned char>(carry[2 * i + 1]) << 8));
    }
    carry.erase(0, 2 * units);
    out = Utf16ToUtf8(text);
  }

  void RecordLineError(int line, std::string why) {
    if (result.ok) result = {false, line, std::move(why)};
  }

  // One physical line, without its line break.
  void Physical(std::string_view line) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (continuing) {
      const auto first = line.find_first_not_of(" \t");
      if (first != std::string_view::npos) logical.append(line.substr(first));
    } else {
      logical.assign(line);
      logicalNumber = number;
    }
    // Only a hex list continues; a quoted string ending in "\" does not.
    continuing = !logical.empty() && logical.back() == '\\' && logical.find("=hex") != std::string::npos;
    if (continuing) {
      logical.pop_back();
      return;
    }
    Logical(logicalNumber, logical);
  }

  // When the parent path matches the remembered one without case, only the last component is
  // created under the cached handle. Otherwise the parent is created from the root and remembered.
  // Example: after SOFTWARE\Classes\CLSID\{a}, SOFTWARE\Classes\CLSID\{b} costs one CreateKey of
  // "{b}".
  RegistryStore::KeyHandle CreateKey(const KeyRef& ref) {
    const std::string_view path = ref.path;
    const auto slash = path.rfind('\\');
    const std::string_view parentOf = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    if (parent && ref.root == parentRoot && EqualsNoCase(parentOf, parentPath)) {
      // With no backslash, slash + 1 wraps from npos to 0, so the whole path becomes the child
      // name.
      return store.CreateKey(parent, path.substr(slash + 1));
    }
    parent = store.CreateKey(ref.root, parentOf);
    parentRoot = ref.root;
    parentPath.assign(parentOf);
    return store.CreateKey(parent, slash == std::string_view::npos ? path : path.substr(slash + 1));
  }

  // A comment line must start with ';' or '#' at its first non-blank character.
  void Logical(int lineNumber, std::string_view raw) {
    if (!result.ok) return;
    sawAnyLine = true;
    const std::string_view line = TrimBlanks(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') return;

    // The first line that is neither blank nor a comment must be exactly one of the two headers.
    if (!format) {
      if (line == "REGEDIT4") {
        format = Format::Regedit4;
      } else if (line == "Windows Registry Editor Version 5.00") {
        format = Format::Version5;
      } else {
        RecordLineError(lineNumber, "not a registry file (expected REGEDIT4 or Windows Registry Editor Version 5.00)");
      }
      return;
    }

    if (line[0] == '[') {
      if (line.back() != ']') return RecordLineError(lineNumber, "key line without closing ]");
      std::string_view name = line.substr(1, line.size() - 2);
      const bool remove = !name.empty() && name[0] == '-';
      if (remove) name.remove_prefix(1);
      KeyRef ref;
      switch (ParseKeyName(name, ref)) {
        case RootResult::Unknown:
          return RecordLineError(lineNumber, "unknown registry root in [" + std::string(name) + "]");
        case RootResult::Ignored:
          key = nullptr;
          inIgnoredKey = true;
          return;
        case RootResult::Ok:
          break;
      }
      if (remove) {
        // Values under a deleted key are not imported; a remembered parent
        // may be gone with it.
        store.DeleteKey(ref.root, ref.path);
        key = parent = nullptr;
        inIgnoredKey = true;
      } else {
        key = CreateKey(ref);
        inIgnoredKey = false;
      }
      return;
    }

    // A value line: "name"=data, @=data, "name"=- (delete).
    std::string name;
    std::size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (line[0] == '"') {
      auto parsed = ParseQuoted(line, pos);
      if (!parsed) return RecordLineError(lineNumber, "unterminated value name");
      name = std::move(*parsed);
    } else {
      return RecordLineError(lineNumber, "line is neither a key, a value nor a comment");
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') return RecordLineError(lineNumber, "value name without =");
    const std::string_view data = line.substr(pos + 1);
    // The line's syntax is checked before this point, so a malformed line under an ignored key
    // still fails; only its data goes unparsed.
    if (inIgnoredKey) return;
    if (!key) return RecordLineError(lineNumber, "value outside of a key");
    if (TrimBlanks(data) == "-") return store.DeleteValue(key, name);
    std::string why;
    auto value = ParseData(data, *format, why);
    if (!value) return RecordLineError(lineNumber, why);
    store.SetValue(key, name, std::move(*value));
  }
};

RegFileReader::RegFileReader(RegistryStore& store, RegFileEncoding encoding)
    : state_(std::make_unique<State>(store, encoding)) {}

RegFileReader::~RegFileReader() = default;

// Each chunk is decoded and every complete line in it is handled. The text after the last LF waits
// in partial and becomes the start of the next chunk's first line. Once an error is recorded, this
// returns false and later calls do nothing.
bool RegFileReader::Feed(std::string_view bytes) {
  State& s = *state_;
  if (!s.result.ok) return false;
  std::string text;
  s.Decode(bytes, text);
  std::size_t pos = 0;
  for (std::size_t end; s.result.ok && (end = text.find('\n', pos)) != std::string::npos; pos = end + 1) {
    if (s.partial.empty()) {
      s.Physical(std::string_view(text).substr(pos, end - pos));
    } else {
      s.partial.append(text, pos, end - pos);
      // partial is cleared after the move because a moved-from string is left in an unspecified
      // state.
      const std::string line = std::move(s.partial);
      s.partial.clear();
      s.Physical(line);
    }
  }
  if (pos < text.size()) s.partial.append(text, pos, std::string::npos);
  return s.result.ok;
}

// Call this after the last Feed: it handles the final line, and a hex list still open with a
// trailing backslash is applied as it stands.
RegFileResult RegFileReader::Finish() {
  State& s = *state_;
  if (s.result.ok) {
    // The text after the last line break is a line too (often empty).
    const std::string last = std::move(s.partial);
    s.partial.clear();
    s.Physical(last);
    if (s.continuing) s.Logical(s.logicalNumber, s.logical);
  }
  // A file with no header line, whether it holds only blanks and comments or nothing at all, fails
  // without a line number.
  if (s.result.ok && !s.format) return {false, 0, "empty file, not a registry file"};
  return s.result;
}

namespace {

// The BOM's encoding and length; for a file without one, empty.
std::optional<std::pair<RegFileEncoding, std::size_t>> ByteOrderMark(std::string_view start) {
  if (start.size() >= 2 && start.substr(0, 2) == "\xFF\xFE") return std::make_pair(RegFileEncoding::Utf16Le, 2);
  if (start.size() >= 3 && start.substr(0, 3) == "\xEF\xBB\xBF") return std::make_pair(RegFileEncoding::Utf8, 3);
  return std::nullopt;
}

constexpr std::size_t kChunk = 1 << 20;

}  // namespace

// Without a BOM the whole buffer is checked for UTF-8, and a failed check selects CP1252. Example:
// a 2.5 MiB buffer is fed as 1, 1 and 0.5 MiB, and feeding stops early if Feed reports an error.
RegFileResult ApplyRegFile(std::string_view bytes, RegistryStore& store) {
  RegFileEncoding encoding;
  if (const auto bom = ByteOrderMark(bytes)) {
    encoding = bom->first;
    bytes.remove_prefix(bom->second);
  } else {
    Utf8Check check;
    check.Feed(bytes);
    encoding = check.Ok() ? RegFileEncoding::Utf8 : RegFileEncoding::Cp1252;
  }
  RegFileReader reader(store, encoding);
  for (std::size_t at = 0; at < bytes.size() && reader.Feed(bytes.substr(at, kChunk)); at += kChunk) {
  }
  return reader.Finish();
}

// Reads go through one reused buffer, so each view from read() is valid only until the next call,
// and each chunk is fed before the next one is read. A read failure sets `failed` and returns an
// empty view, which ends whichever loop is running.
RegFileResult ApplyRegFileAt(const std::string& path, RegistryStore& store) {
  const auto file = local::OpenForReading(path);
  if (!file) return {false, 0, "cannot read"};
  std::string chunk(kChunk, '\0');
  std::uint64_t at = 0;
  bool failed = false;
  const auto read = [&]() -> std::string_view {
    const std::uint64_t left = file->Size() - at;
    const std::size_t size = left < chunk.size() ? static_cast<std::size_t>(left) : chunk.size();
    if (!file->ReadAt(at, size, chunk.data())) {
      failed = true;
      return {};
    }
    at += size;
    return std::string_view(chunk.data(), size);
  };

  std::string_view first = read();
  RegFileEncoding encoding;
  std::size_t skip = 0;
  if (const auto bom = ByteOrderMark(first)) {
    encoding = bom->first;
    skip = bom->second;
  } else {
    // Without a BOM the whole file decides between UTF-8 and the code
    // page: one pass to check, then one to read.
    Utf8Check check;
    for (std::string_view part = first; !part.empty(); part = read()) check.Feed(part);
    encoding = check.Ok() ? RegFileEncoding::Utf8 : RegFileEncoding::Cp1252;
    // The check pass consumed both the file and the buffer, so reading restarts at offset 0.
    at = 0;
    first = read();
  }
  if (failed) return {false, 0, "cannot read"};

  RegFileReader reader(store, encoding);
  // The BOM is skipped in the first chunk only.
  for (std::string_view part = first.substr(skip); !part.empty() && reader.Feed(part); part = read()) {
  }
  // A read error is reported as such, so a truncated file never reaches Finish.
  if (failed) return {false, 0, "cannot read"};
  return reader.Finish();
}

}  // namespace runvane::platform
