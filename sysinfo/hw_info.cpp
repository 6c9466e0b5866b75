/*
 * Builds the hardware text line by line. Each Get function reads one fact from the Machine
 * (registry values, WMI board and enclosure rows, hardware and locale facts) and hands it to a
 * plain Text function, which applies the lookup tables and formatting and falls back to "Unknown".
 * BuildHwInfo calls the getters in display order and joins them with CR LF and empty lines between
 * groups. The board getters read WMI only when the registry value is not usable, and the WMI
 * readers take a hook that runs after each row. Page-file sizes come from a configured size, the
 * file on disk or the commit limit.
 */
#include "sysinfo/hw_info.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/text.h"
#include "platform/registry.h"
#include "sysinfo/info_text.h"

namespace runvane::sysinfo {
namespace {

using platform::RegReadDword;
using platform::RegReadMultiString;
using platform::RegReadString;
using platform::RegRoot;

constexpr std::string_view kBiosKey = "HARDWARE\\DESCRIPTION\\System\\BIOS";
constexpr std::string_view kSystemKey = "HARDWARE\\DESCRIPTION\\System";
constexpr std::string_view kCpuKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr std::string_view kMemoryKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management";
constexpr std::string_view kUnknown = "Unknown";
constexpr std::string_view kNoPageFile = "No Pagefile found!";

// Board makers by their lower-cased name, compared as whole texts: "micro-
// star international co., ltd." matches no key and is shown as written.
struct VendorRow {
  // Up to three lower-cased names per maker; an empty slot pads a shorter row and is skipped by
  // BoardVendorText.
  std::array<std::string_view, 3> keys;
  std::string_view display;
};
// Compared after trimming and lower-casing only: "  Dell Inc. " matches "dell inc." and shows
// "DELL", but inner runs of blanks are not squeezed before the comparison, so "dell  inc." matches
// no key.
constexpr VendorRow kVendors[] = {
    {{"msi", "micro-star international"}, "MSI"},
    {{"asustek computer inc.", "asus", "a s u s"}, "ASUS"},
    {{"gigabyte technology co., ltd.", "gigabyte"}, "GIGABYTE"},
    {{"dell inc.", "dell"}, "DELL"},
    {{"biostar"}, "BIOSTAR"},
    {{"acer"}, "ACER"},
    {{"abit"}, "ABIT"},
    {{"intel corporation", "intel"}, "INTEL"},
    {{"hewlett-packard"}, "HEWLETT-PACKARD"},
    {{"oracle corporation", "oracle"}, "ORACLE"},
    {{"lenovo", "lged", "lge"}, "LENOVO"},
    {{"toshiba"}, "TOSHIBA"},
    {{"samsung"}, "SAMSUNG"},
    {{"sony"}, "SONY"},
    {{"fujitsu"}, "FUJITSU"},
    {{"nec"}, "NEC"},
    {{"hitachi"}, "HITACHI"},
};

// SMBIOS system-enclosure codes; every code not listed (2, 25 to 29, 33
// and above, none at all) is "Unknown".
struct ChassisRow {
  std::array<int, 6> codes;  // 0 pads a short row
  std::string_view text;
};
// ChassisText skips the 0 padding, so code 0 matches no row and reads "Unknown".
constexpr ChassisRow kChassis[] = {
    {{1}, "Other"},
    {{3, 4, 5, 6, 7}, "Desktop"},
    {{8, 9, 10, 14}, "Laptop"},
    {{11, 30, 31, 32}, "Mobile"},
    {{12}, "Docking Station"},
    {{13}, "All in One"},
    {{15}, "Space-Saving"},
    {{16}, "Lunch Box"},
    {{17, 18, 19, 20, 21, 22}, "System Chassis"},
    {{23}, "Rack Mount"},
    {{24}, "Sealed-Case PC"},
};

// Processor-name clean-up, applied in row order; the search ignores
// letter case, the replacement goes in as written.
struct CpuNameRow {
  std::string_view search;
  std::string_view replacement;
};
// Each row works on the previous row's output, so order matters. The "n-core" rows run before
// "core", so "6-core" does not leave "6-" behind. "mhz" and "ghz" gain a leading blank, which the
// final SqueezeSpaces merges with any blank already there.
constexpr CpuNameRow kCpuNameRows[] = {
    {"@", ""},                            // 1
    {"(r)", ""},                          // 2
    {"(tm)", " "},                        // 3
    {"cpu", ""},                          // 4
    {"processor ", ""},                   // 5
    {" processor", ""},                   // 6
    {"apu with radeon hd graphics", ""},  // 7
    {"graphics", ""},                     // 8
    {"dual-core", ""},                    // 9
    {"dual core", ""},                    // 10
    {"2 duo", ""},                        // 11
    {"2 quad", ""},                       // 12
    {"quad-core", ""},                    // 13
    {"mhz", " MHz"},                      // 14
    {"ghz", " GHz"},                      // 15
    {", 10 compute cores", ""},           // 16
    {"six-", ""},                         // 17
    {"eight-", ""},                       // 18
    {"3-core", ""},                       // 19
    {"6-core", ""},                       // 20
    {"8-core", ""},                       // 21
    {"12-core", ""},                      // 22
    {"16-core", ""},                      // 23
    {"32-core", ""},                      // 24
    {"core", ""},                         // 25
    {" mobile", ""},                      // 26
    {"mobile ", ""},                      // 27
    {"gfx", "GFX"},                       // 28
    {"with", " "},                        // 29
};

// GetSystemPowerStatus' AC line status; 255 (unknown) and the rest are "Unknown".
struct PowerRow {
  int status;
  std::string_view text;
};
// Matched against an optional status, so an absent status matches no row.
constexpr PowerRow kPowerSources[] = {
    {0, "DC (Battery)"},
    {1, "AC (Plugged In)"},
    {2, "Backup (UPS)"},
};

// A board value counts only with more than two characters: "HP" does not.
bool Usable(std::string_view value) { return CharacterCount(SqueezeSpaces(TrimSpaces(value))) > 2; }

// Pads with zeros in front to at least width digits; a longer number is kept whole: (5, 2) ->
// "05", (2019, 2) -> "2019".
std::string Digits(int value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
}

// Empty text is not digits, so an empty date part fails ParseFirmwareDate.
bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Years must lie in 100..9999, so a two-digit year that was not widened is refused. February gets
// 29 days only in Gregorian leap years: 2000 yes, 1900 no.
bool IsDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= (month == 2 && leap ? 29 : kDays[month - 1]);
}

// Firmware writes its date month first whatever the user's locale is:
// "05/24/19", "5-24-2019"; two-digit years 00..29 are 20xx, 30..99 19xx.
// A four-digit year in front reads year first: "2019-05-24".
bool ParseFirmwareDate(std::string_view text, int& year, int& month, int& day) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Each '/', '-' or '.' ends a part, and the end of the text ends the last one. "05/24/19" gives
  // three parts, while "05//19" gives an empty middle part that IsDigits refuses.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '/' || text[i] == '-' || text[i] == '.') {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (parts.size() != 3) return false;
  for (std::string_view part : parts) {
    if (!IsDigits(part)) return false;
  }
  // A four-digit first part is the year. Rotating Y, M, D left gives M, D, Y, the order read
  // below: "2019-05-24" becomes 05, 24, 2019.
  if (parts[0].size() == 4) std::rotate(parts.begin(), parts.begin() + 1, parts.end());  // to M, D, Y
  // Month and day may have one or two digits and the year two or four: "5-24-2019" passes,
  // "123/1/19" does not.
  if (parts[0].size() > 2 || parts[1].size() > 2 || (parts[2].size() != 2 && parts[2].size() != 4)) return false;
  month = std::stoi(std::string(parts[0]));
  day = std::stoi(std::string(parts[1]));
  year = std::stoi(std::string(parts[2]));
  // 19 -> 2019, 95 -> 1995.
  if (parts[2].size() == 2) year += year < 30 ? 2000 : 1900;
  return IsDate(year, month, day);
}

// VB-style leading number: "1536" -> 1536, "1536.5" -> 1536.5, "abc" -> 0,
// rounded to a whole number with halves to even.
std::int64_t LeadingWholeNumber(std::string_view text) {
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative || (i < text.size() && text[i] == '+')) ++i;
  std::int64_t whole = 0;
  // Digits stop being added once whole reaches 10^12, which keeps whole * 10 + digit well inside
  // int64.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && whole < 1'000'000'000'000LL; ++i) {
    whole = whole * 10 + (text[i] - '0');
  }
  std::int64_t tenths = 0;  // the first decimal digit, and whether more follow
  bool moreDigits = false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') tenths = text[i++] - '0';
    // Only whether any later digit is non-zero matters: it tells a tenths digit of 5 apart as a
    // tie or as above half.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) moreDigits = moreDigits || text[i] != '0';
  }
  // Half to even on the magnitude: "2.5" -> 2, "3.5" -> 4, "2.51" -> 3, "-2.5" -> -2.
  if (tenths > 5 || (tenths == 5 && (moreDigits || whole % 2 != 0))) ++whole;
  return negative ? -whole : whole;
}

// Splits at blanks and drops the empty pieces that runs of blanks would make: "a  b " -> "a", "b".
std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    if (blank > start) pieces.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return pieces;
}

// One page file: its size in MB (m) and its path. `mayEstimate`: the commit
// limit covers all page files together, so it stands in for a file that
// cannot be measured only when that file is the only one.
std::string PageFileEntryText(const Machine& m, std::string_view entry, bool configured, bool mayEstimate) {
  std::string path;
  std::optional<std::string> secondPiece;
  // Such an entry holds only the path, so secondPiece stays empty and the size must be measured or
  // estimated.
  if (entry.substr(0, 4) == "\\??\\") {
    path = entry.substr(4);  // the native path prefix of "ExistingPageFiles"
  } else {
    // "PagingFiles": path, initial size and maximum size in MB.
    const std::string trimmed = TrimSpaces(entry);
    // For "C:\pagefile.sys 1024 4096" the path is the first piece and the initial size the second;
    // the third is not read.
    const auto pieces = SplitAtBlanks(trimmed);
    if (!pieces.empty()) path = pieces[0];
    if (pieces.size() > 1) secondPiece = std::string(pieces[1]);
  }

  // A configured initial size is used when it reads as non-zero; otherwise the size is looked up
  // below.
  std::int64_t mb = configured && secondPiece ? LeadingWholeNumber(*secondPiece) : 0;
  if (mb == 0) {
    // The file's size on disk, when known, gives whole MB rounded half to even.
    const auto bytes = path.empty() ? std::nullopt : m.CompressedFileSize(path);
    const auto performance = m.Hardware().performance;
    if (bytes) {
      mb = DivideRoundHalfEven(static_cast<std::int64_t>(*bytes), 1 << 20);
      if (configured) mb += 33;
    } else if (performance && mayEstimate && !path.empty()) {
      const auto pages =
          static_cast<std::int64_t>(performance->commitLimit) - static_cast<std::int64_t>(performance->physicalTotal);
      mb = DivideRoundHalfEven(pages * static_cast<std::int64_t>(performance->pageSize), 1 << 20);
    } else {
      // For a configured entry the second piece already read as 0 above. This can give a size only
      // for an unconfigured entry written without the native prefix.
      mb = secondPiece ? LeadingWholeNumber(*secondPiece) : 0;
    }
  }
  // A size wins. A missing path reads "No Pagefile found!", and a path whose size stayed 0 reads
  // "System Managed".
  if (mb > 0) return std::to_string(mb) + " MB (" + path + ")";
  if (path.empty()) return std::string(kNoPageFile);
  return "System Managed (" + path + ")";
}

}  // namespace

std::string BoardVendorText(std::string_view maker) {
  if (!Usable(maker)) return std::string(kUnknown);
  const std::string trimmed = TrimSpaces(maker);
  // The key is the trimmed text lower-cased; a text matching no key is returned trimmed with inner
  // blanks squeezed.
  const std::string key = ToLower(trimmed);
  for (const VendorRow& row : kVendors) {
    for (std::string_view k : row.keys) {
      if (!k.empty() && k == key) return std::string(row.display);
    }
  }
  return SqueezeSpaces(trimmed);
}

std::string BoardModelText(std::string_view model) {
  if (!Usable(model)) return std::string(kUnknown);
  // The phrase is removed without regard to case before squeezing and trimming, so "X570 reference
  // platform" also gives "X570".
  return TrimSpaces(SqueezeSpaces(ReplaceAllNoCase(model, " Reference Platform", "")));
}

std::string BiosDateText(std::string_view date, std::string_view dateSeparator) {
  const std::string d = TrimSpaces(date);
  int year = 0, month = 0, day = 0;
  if (!ParseFirmwareDate(d, year, month, day)) {
    // "20190524": year, month and day without separators.
    if (d.size() != 8 || !IsDigits(d)) return std::string(kUnknown);
    year = std::stoi(d.substr(0, 4));
    month = std::stoi(d.substr(4, 2));
    day = std::stoi(d.substr(6, 2));
    // An eight-digit text that is no real date, such as "20191332", reads Unknown.
    if (!IsDate(year, month, day)) return std::string(kUnknown);
  }
  const std::string sep(dateSeparator);
  // Always month, day, year, zero-padded: 24 May 2019 with "." -> "05.24.2019".
  return Digits(month, 2) + sep + Digits(day, 2) + sep + Digits(year, 4);
}

std::string ChassisText(std::int64_t code) {
  // 0x010E0002 keeps 0x0002, which no row lists, so it reads Unknown.
  if (code > 0xFFFF) code &= 0xFFFF;
  for (const ChassisRow& row : kChassis) {
    for (int c : row.codes) {
      if (c != 0 && c == code) return std::string(row.text);
    }
  }
  return std::string(kUnknown);
}

std::string CleanCpuName(std::string_view name) {
  std::string n = TrimSpaces(name);
  if (n.empty()) return std::string(kUnknown);
  // Intel names end in their rated clock: "... CPU @ 3.60GHz".
  if (ToLower(n.substr(0, 5)) == "intel") {
    if (const auto at = n.find('@'); at != std::string::npos) n = TrimSpaces(n.substr(0, at));
  }
  // "Intel(R) Core(TM) i7-8700 CPU" becomes "Intel   i7-8700 " after the rows, and the squeeze and
  // trim below make "Intel i7-8700".
  for (const CpuNameRow& row : kCpuNameRows) n = ReplaceAllNoCase(n, row.search, row.replacement);
  return TrimSpaces(SqueezeSpaces(n));
}

std::string CpuSpeedText(std::int32_t mhz, std::string_view decimalSeparator) {
  if (mhz <= 0) return std::string(kUnknown);
  if (mhz < 1000) return std::to_string(mhz) + " MHz";
  const std::int64_t hundredths = (static_cast<std::int64_t>(mhz) + 5) / 10;  // 2494 -> 249, 2495 -> 250
  // Hundredths of a GHz split into whole and two fraction digits: 3600 -> 360 -> "3.60 GHz"; 1005
  // -> 101 -> "1.01 GHz".
  return std::to_string(hundredths / 100) + std::string(decimalSeparator) +
         Digits(static_cast<int>(hundredths % 100), 2) + " GHz";
}

std::string PowerSourceText(std::optional<std::uint8_t> acLineStatus) {
  for (const PowerRow& row : kPowerSources) {
    if (acLineStatus && row.status == *acLineStatus) return std::string(row.text);
  }
  return std::string(kUnknown);
}

std::string GetBoardVendor(const Machine& m, const WmiItemHook& afterEachItem) {
  std::string v = RegReadString(m, RegRoot::LocalMachine, kBiosKey, "BaseBoardManufacturer");
  // The registry value is kept when it has more than two characters; otherwise the WMI base-board
  // rows are read, running the hook after each one.
  if (!Usable(v)) {
    // The last board that names its maker wins.
    if (const auto rows = m.BaseBoards(afterEachItem)) {
      for (const auto& row : *rows) {
        if (row.manufacturer) v = TrimSpaces(*row.manufacturer);
      }
    }
  }
  return BoardVendorText(v);
}

std::string GetBoardModel(const Machine& m, const WmiItemHook& afterEachItem) {
  std::string v = RegReadString(m, RegRoot::LocalMachine, kBiosKey, "BaseBoardProduct");
  if (!Usable(v)) {
    // As for the vendor, the last row that names a product wins.
    if (const auto rows = m.BaseBoards(afterEachItem)) {
      for (const auto& row : *rows) {
        if (row.product) v = TrimSpaces(*row.product);
      }
    }
  }
  return BoardModelText(v);
}

std::string GetBiosDate(const Machine& m) {
  std::string d = RegReadString(m, RegRoot::LocalMachine, kSystemKey, "SystemBiosDate");
  // A blank SystemBiosDate falls back to BIOSReleaseDate under the BIOS key.
  if (TrimSpaces(d).empty()) d = RegReadString(m, RegRoot::LocalMachine, kBiosKey, "BIOSReleaseDate");
  // "/" is used when the locale gives no date separator.
  return BiosDateText(d, m.Locale().dateSeparator.value_or("/"));
}

std::string GetChassisType(const Machine& m, const WmiItemHook& afterEachItem) {
  // The first enclosure that reports any chassis type decides.
  if (const auto rows = m.Enclosures(afterEachItem)) {
    for (const auto& row : *rows) {
      // Only the first code in that enclosure's list is looked at.
      if (row.chassisTypes && !row.chassisTypes->empty()) return ChassisText(row.chassisTypes->front());
    }
  }
  return std::string(kUnknown);
}

std::string GetCpuName(const Machine& m) {
  return CleanCpuName(RegReadString(m, RegRoot::LocalMachine, kCpuKey, "ProcessorNameString"));
}

std::string GetCpuCount(const Machine& m) {
  const auto count = m.Hardware().processorCount;
  return count ? std::to_string(*count) : std::string(kUnknown);
}

std::string GetCpuSpeed(const Machine& m) {
  return CpuSpeedText(RegReadDword(m, RegRoot::LocalMachine, kCpuKey, "~MHz"),
                      m.Locale().decimalSeparator.value_or("."));
}

std::string GetGpuName(const Machine& m) {
  const auto device = m.Hardware().displayDeviceString;
  if (!device) return std::string(kUnknown);
  // Only the text before the first NUL is kept.
  return TrimSpaces(device->substr(0, device->find('\0')));
}

std::string GetRamTotal(const Machine& m) {
  // Whole MB, rounded down: 17,179,332,608 bytes -> 16383 MB. An unknown total shows "0 MB".
  return std::to_string(m.Hardware().totalPhysicalBytes.value_or(0) / (1 << 20)) + " MB";
}

std::string GetPageFileInfo(const Machine& m) {
  bool configured = false;
  // ExistingPageFiles is preferred. Only when it reads empty is PagingFiles read, and its entries
  // are then marked configured so that their size field counts.
  std::string s = RegReadMultiString(m, RegRoot::LocalMachine, kMemoryKey, "ExistingPageFiles");
  if (s.empty()) {
    s = RegReadMultiString(m, RegRoot::LocalMachine, kMemoryKey, "PagingFiles");
    configured = true;
  }
  // One page file per line; each is shown with its own size.
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= s.size()) {
    // Each piece ends at CR LF or the end of the text. start steps past the end after the last
    // piece, ending the loop, and blank pieces are dropped.
    const std::size_t end = std::min(s.find("\r\n", start), s.size());
    const std::string entry = s.substr(start, end - start);
    if (!TrimSpaces(entry).empty()) entries.push_back(entry);
    start = end + 2;
  }
  if (entries.empty()) return std::string(kNoPageFile);
  std::string text;
  for (const std::string& entry : entries) {
    if (!text.empty()) text += ", ";
    // The commit-limit estimate is allowed only when there is exactly one entry.
    text += PageFileEntryText(m, entry, configured, entries.size() == 1);
  }
  return text;
}

std::string GetPowerSource(const Machine& m) { return PowerSourceText(m.Hardware().acLineStatus); }

std::string BuildHwInfo(const Machine& m, const WmiItemHook& afterEachItem) {
  const std::string crlf = "\r\n";
  std::string text = "MB Vendor: " + GetBoardVendor(m, afterEachItem) + crlf;
  text += "MB Model: " + GetBoardModel(m, afterEachItem) + crlf;
  // An empty line between groups. The last line gets no CR LF, so the text ends without a line
  // break.
  text += crlf;
  text += "BIOS Date: " + GetBiosDate(m) + crlf;
  text += crlf;
  text += "CHASSIS: " + GetChassisType(m, afterEachItem) + crlf;
  text += crlf;
  text += "CPU Name: " + GetCpuName(m) + crlf;
  text += "CPU Count: " + GetCpuCount(m) + crlf;
  text += "CPU Speed: " + GetCpuSpeed(m) + crlf;
  text += crlf;
  text += "GPU Name: " + GetGpuName(m) + crlf;
  text += crlf;
  text += "RAM Total: " + GetRamTotal(m) + crlf;
  text += crlf;
  text += "PAGE File: " + GetPageFileInfo(m) + crlf;
  text += crlf;
  text += "POWER Mode: " + GetPowerSource(m);
  return TrimSpaces(text);
}

}  // namespace runvane::sysinfo
