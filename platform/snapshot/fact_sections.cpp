/*
 * Reads the fact sections of a snapshot's machine.ini into the records of a SnapshotMachine.
 * ReadFactSection finds the section's name in kReaders and runs that reader. The reader looks keys
 * up through IniSection::Find, converts and range-checks them, and passes the result to a setter
 * or adder of the machine. The hardware and OS readers start from the machine's current record, so
 * several sections fill one record; the other readers build their record from nothing, add a row,
 * or record a file size. A reader reports only the first malformed value it meets and still stores
 * whatever it could read.
 */
#include "platform/snapshot/fact_sections.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "platform/snapshot/snapshot_machine.h"

namespace runvane::platform {
namespace {

// The first malformed value a reader met; line 0 while there is none.
struct FactError {
  int line = 0;
  std::string why;
  void Set(const IniLine& at, std::string text) { SetAt(at.number, std::move(text)); }
  void SetAt(int number, std::string text) {
    // Only the first call sticks: later malformed values in the same reader leave the first line
    // and reason in place, in the order the reader checks its keys.
    if (line == 0) line = number, why = std::move(text);
  }
};

// "1" or "0"; anything else is an error.
std::optional<bool> ReadFlag(const IniLine& line, FactError& error) {
  // The match is exact, so "true", " 1" or "yes" fail, with the key's own name in the message.
  if (line.value == "1") return true;
  if (line.value == "0") return false;
  error.Set(line, line.key + " must be 0 or 1");
  return std::nullopt;
}

// The text of an environment variable; an empty one is as good as unset,
// as GetEnvironmentVariableW answers 0 for both.
std::optional<std::string> ReadVariable(const IniSection& section, std::string_view key) {
  const IniLine* line = section.Find(key);
  // A missing key and an empty value both give an empty optional.
  if (line == nullptr || line->value.empty()) return std::nullopt;
  return line->value;
}

FactError ReadSession(const IniSection& section, SnapshotMachine& machine) {
  // The record is built from nothing, unlike the hardware readers, so nothing from an earlier
  // session section is carried into it.
  SessionFacts facts;
  FactError error;
  // "admin" stays empty when the key is absent; a malformed value also leaves it empty and records
  // the error.
  if (const IniLine* line = section.Find("admin")) facts.isUserAnAdmin = ReadFlag(*line, error);
  facts.computerName = ReadVariable(section, "computer_name");
  facts.userName = ReadVariable(section, "user_name");
  machine.SetSession(facts);
  return error;
}

// A whole decimal number, or hexadecimal after "0x": "4096", "0x0100".
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
  int base = 10;
  // The prefix counts only if a digit follows: "0x" alone is read as decimal and fails, while
  // "0X1f" gives 31.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint64_t value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Every character must be a digit of the base: "12 ", "-1", "+1" and values above 2^64-1 all
  // give an empty optional.
  if (text.empty() || status != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> ReadUnsigned(const IniLine& line, std::uint64_t max, FactError& error) {
  const auto value = ParseUnsigned(line.value);
  // For a one-byte field, "300" fails with "... from 0 to 255".
  if (!value || *value > max) {
    error.Set(line, line.key + " must be a whole number from 0 to " + std::to_string(max));
    return std::nullopt;
  }
  return value;
}

template <typename T>
std::optional<T> ReadNumber(const IniSection& section, std::string_view key, FactError& error) {
  const IniLine* line = section.Find(key);
  // A missing key gives an empty optional with no error; each caller chooses its own default.
  if (line == nullptr) return std::nullopt;
  // The bound comes from T: 255 for uint8_t, 65535 for uint16_t, 2^63-1 for int64_t, so a negative
  // counter cannot be written and the cast below never truncates.
  const auto value = ReadUnsigned(*line, std::numeric_limits<T>::max(), error);
  if (!value) return std::nullopt;
  return static_cast<T>(*value);
}

// Minutes of a time-zone bias: "300", "-60".
std::optional<std::int32_t> ReadBias(const IniSection& section, std::string_view key, FactError& error) {
  const IniLine* line = section.Find(key);
  if (line == nullptr) return std::nullopt;
  std::int32_t value = 0;
  const std::string& text = line->value;
  // from_chars accepts a leading '-' here but not '+', so "+60" fails. The limit of 1440 is the
  // number of minutes in a day.
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || status != std::errc() || end != text.data() + text.size() || value < -1440 || value > 1440) {
    error.Set(*line, line->key + " must be minutes from -1440 to 1440");
    return std::nullopt;
  }
  return value;
}

// Reads the digits of `text` from `pos` up to (not including) the first
// character of `stops`, or to the end; false when there are none.
bool TakeField(std::string_view text, std::size_t& pos, std::string_view stops, int& out) {
  // std::min turns a missing stop into the end of the text; with no stops given, the field always
  // runs to the end.
  const std::size_t end = std::min(text.find_first_of(stops, pos), text.size());
  const auto [last, status] = std::from_chars(text.data() + pos, text.data() + end, out);
  // An empty field such as "09::30" fails, and so does "-5", which parses but is negative.
  if (end == pos || status != std::errc() || last != text.data() + end || out < 0) return false;
  // The stop character is skipped, so the next field starts after it; at the end of the text, pos
  // stays at the size.
  pos = end == text.size() ? end : end + 1;
  return true;
}

// "09:30" or "09:30:15" or "09:30:15.250" into the time of `t`.
bool ParseTimeOfDay(std::string_view text, SystemTime& t) {
  std::size_t pos = 0;
  // The minute may end at ':' or '.'; the hour must end at ':'.
  if (!TakeField(text, pos, ":", t.hour) || !TakeField(text, pos, ":.", t.minute)) return false;
  // Seconds and milliseconds are read only while text remains. "09:30:15.250" gives hour 9 (pos
  // 3), minute 30 (pos 6), second 15 (pos 9) and 250 ms.
  if (pos < text.size() && !TakeField(text, pos, ".", t.second)) return false;
  if (pos < text.size() && !TakeField(text, pos, "", t.milliseconds)) return false;
  return t.hour < 24 && t.minute < 60 && t.second < 60 && t.milliseconds < 1000;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A year divisible by 4 is a leap year, except century years not divisible by 400.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must already be 1 to 12; ParseDateTime checks it before this call, because || stops
  // early.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// 0 Sunday .. 6 Saturday, for a date of the Gregorian calendar.
int DayOfWeek(int year, int month, int day) {
  static constexpr int kMonthOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as months of the year before, so the leap day falls at the end of a
  // counted year and the offset table fits.
  if (month < 3) --year;
  // Every term is positive for the years allowed, so % 7 gives 0 to 6.
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffset[month - 1] + day) % 7;
}

// "2026-12-13" and a time of day: "2026-12-13 09:30:15.250".
bool ParseDateTime(std::string_view text, SystemTime& t) {
  // The first blank separates date and time; a date with no time fails.
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return false;
  std::size_t pos = 0;
  const std::string_view date = text.substr(0, blank);
  // The day runs to the end of the date part, so "2026-12-13x" fails on the 'x'.
  if (!TakeField(date, pos, "-", t.year) || !TakeField(date, pos, "-", t.month) || !TakeField(date, pos, "", t.day)) {
    return false;
  }
  // February 29 in a year that is not a leap year fails here, through DaysInMonth.
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month)) {
    return false;
  }
  // The weekday is worked out from the date, never read from the text.
  t.dayOfWeek = DayOfWeek(t.year, t.month, t.day);
  return ParseTimeOfDay(text.substr(blank + 1), t);
}

// A transition of a time-zone rule: "3/2/0 02:00" (March, week 2, Sunday,
// 02:00; week 5 is the last), a fixed "2026-03-08 02:00", or "none".
std::optional<SystemTime> ReadTransition(const IniSection& section, std::string_view key, FactError& error) {
  SystemTime t;
  const IniLine* line = section.Find(key);
  // An absent key or "none" gives a default-constructed SystemTime and no error.
  if (line == nullptr || line->value == "none") return t;
  const std::string_view text = line->value;
  const std::size_t blank = text.find(' ');
  bool ok = false;
  // A '/' before the blank chooses the rule form; find gives npos when there is no '/', which is
  // never below the blank.
  if (blank != std::string_view::npos && text.find('/') < blank) {
    std::size_t pos = 0;
    const std::string_view rule = text.substr(0, blank);
    // The week number is stored in t.day and the weekday in t.dayOfWeek, as Windows time-zone
    // rules store them; the year stays as constructed.
    ok = TakeField(rule, pos, "/", t.month) && TakeField(rule, pos, "/", t.day) &&
         TakeField(rule, pos, "", t.dayOfWeek) && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 5 &&
         t.dayOfWeek <= 6 && ParseTimeOfDay(text.substr(blank + 1), t);
  } else {
    ok = ParseDateTime(text, t);
  }
  if (!ok) {
    // Both forms fail with the same message, whichever form was tried.
    error.Set(*line, line->key + " must be MONTH/WEEK/WEEKDAY HH:MM, YYYY-MM-DD HH:MM or none");
    return std::nullopt;
  }
  return t;
}

FactError ReadProcessor(const IniSection& section, SnapshotMachine& machine) {
  // Starting from the current record lets the processor, memory, performance, power_status and
  // display_device sections fill one HardwareFacts, in whatever order they come.
  HardwareFacts facts = machine.Hardware();
  FactError error;
  // The count is assigned even when absent, which leaves it empty; the hypervisor flag changes
  // only when its key is present.
  facts.processorCount = ReadNumber<std::uint32_t>(section, "count", error);
  if (const IniLine* line = section.Find("hypervisor")) facts.hypervisorPresent = ReadFlag(*line, error);
  machine.SetHardware(facts);
  return error;
}

FactError ReadMemory(const IniSection& section, SnapshotMachine& machine) {
  HardwareFacts facts = machine.Hardware();
  FactError error;
  facts.totalPhysicalBytes = ReadNumber<std::uint64_t>(section, "total_physical", error);
  machine.SetHardware(facts);
  return error;
}

FactError ReadPerformance(const IniSection& section, SnapshotMachine& machine) {
  HardwareFacts facts = machine.Hardware();
  FactError error;
  const auto commitLimit = ReadNumber<std::uint64_t>(section, "commit_limit", error);
  const auto physicalTotal = ReadNumber<std::uint64_t>(section, "physical_total", error);
  const auto pageSize = ReadNumber<std::uint64_t>(section, "page_size", error);
  // All three values are needed. If one is missing or malformed, performance keeps its earlier
  // value and a section error is added, unless a value error came first.
  if (commitLimit && physicalTotal && pageSize) {
    facts.performance = PerformanceInfo{*commitLimit, *physicalTotal, *pageSize};
  } else {
    error.SetAt(section.number, "performance needs commit_limit, physical_total and page_size");
  }
  machine.SetHardware(facts);
  return error;
}

FactError ReadPowerStatus(const IniSection& section, SnapshotMachine& machine) {
  HardwareFacts facts = machine.Hardware();
  FactError error;
  // The status must fit in one byte, 0 to 255.
  facts.acLineStatus = ReadNumber<std::uint8_t>(section, "ac_line_status", error);
  machine.SetHardware(facts);
  return error;
}

FactError ReadDisplayDevice(const IniSection& section, SnapshotMachine& machine) {
  HardwareFacts facts = machine.Hardware();
  // The text is taken verbatim. A reader with nothing to check returns a default FactError, whose
  // line is 0.
  if (const IniLine* line = section.Find("device_string")) facts.displayDeviceString = line->value;
  machine.SetHardware(facts);
  return {};
}

FactError ReadBaseBoard(const IniSection& section, SnapshotMachine& machine) {
  // Each baseboard section adds one row; an absent key leaves its field empty.
  BaseBoardRow row;
  if (const IniLine* line = section.Find("manufacturer")) row.manufacturer = line->value;
  if (const IniLine* line = section.Find("product")) row.product = line->value;
  machine.AddBaseBoard(row);
  return {};
}

// "3" or "10, 9" or Wine's "0x010E0002".
FactError ReadEnclosure(const IniSection& section, SnapshotMachine& machine) {
  EnclosureRow row;
  FactError error;
  if (const IniLine* line = section.Find("chassis_types")) {
    // A present key makes the list exist even when its value is empty, so "chassis_types =" gives
    // an empty list, unlike a missing key.
    row.chassisTypes.emplace();
    std::string_view rest = line->value;
    while (!rest.empty()) {
      const std::size_t comma = std::min(rest.find(','), rest.size());
      std::string_view item = rest.substr(0, comma);
      while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
      while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
      const auto code = ParseUnsigned(item);
      // Each item is decimal or 0x hexadecimal: "10, 9" gives 10 then 9, while "3,,4" fails on the
      // empty item.
      if (!code || *code > 0xFFFFFFFFu) {
        error.Set(*line, "chassis_types must be whole numbers separated by commas");
        // Parsing stops at the first bad item; the items before it stay, and the row is still
        // added.
        break;
      }
      row.chassisTypes->push_back(static_cast<std::uint32_t>(*code));
      // The std::min keeps the last item, which has no comma after it, from stepping past the end.
      rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
  }
  machine.AddEnclosure(row);
  return error;
}

FactError ReadPageFile(const IniSection& section, SnapshotMachine& machine) {
  FactError error;
  const IniLine* path = section.Find("path");
  const auto size = ReadNumber<std::uint64_t>(section, "size", error);
  // Both path and size are needed; otherwise nothing is recorded and the section's header line is
  // reported, unless a malformed size came first.
  if (path != nullptr && size) {
    // The size becomes the machine's CompressedFileSize answer for this path, as written in the
    // file.
    machine.SetCompressedFileSize(path->value, *size);
  } else {
    error.SetAt(section.number, "page_file needs path and size");
  }
  return error;
}

FactError ReadVersionEx(const IniSection& section, SnapshotMachine& machine) {
  OsFacts facts = machine.Os();
  FactError error;
  VersionExInfo v;
  // A field that is absent or malformed reads as 0; versionEx is set whenever the section exists.
  v.major = ReadNumber<std::uint32_t>(section, "major", error).value_or(0);
  v.minor = ReadNumber<std::uint32_t>(section, "minor", error).value_or(0);
  v.build = ReadNumber<std::uint32_t>(section, "build", error).value_or(0);
  v.suiteMask = ReadNumber<std::uint16_t>(section, "suite_mask", error).value_or(0);
  v.productType = ReadNumber<std::uint8_t>(section, "product_type", error).value_or(0);
  facts.versionEx = v;
  machine.SetOs(facts);
  return error;
}

FactError ReadTimeZone(const IniSection& section, SnapshotMachine& machine) {
  OsFacts facts = machine.Os();
  FactError error;
  TimeZoneRules tz;
  tz.bias = ReadBias(section, "bias", error).value_or(0);
  tz.standardBias = ReadBias(section, "standard_bias", error).value_or(0);
  tz.daylightBias = ReadBias(section, "daylight_bias", error).value_or(0);
  // A malformed transition records the error and becomes a default-constructed SystemTime.
  tz.standardDate = ReadTransition(section, "standard_date", error).value_or(SystemTime{});
  tz.daylightDate = ReadTransition(section, "daylight_date", error).value_or(SystemTime{});
  facts.timeZone = tz;
  machine.SetOs(facts);
  return error;
}

FactError ReadLocale(const IniSection& section, SnapshotMachine& machine) {
  // The record is built from nothing; separators are taken verbatim and may be longer than one
  // character.
  LocaleFacts facts;
  if (const IniLine* line = section.Find("decimal_separator")) facts.decimalSeparator = line->value;
  if (const IniLine* line = section.Find("date_separator")) facts.dateSeparator = line->value;
  if (const IniLine* line = section.Find("time_separator")) facts.timeSeparator = line->value;
  machine.SetLocale(facts);
  return {};
}

FactError ReadClock(const IniSection& section, SnapshotMachine& machine) {
  ClockFacts facts;
  FactError error;
  if (const IniLine* line = section.Find("utc_now")) {
    SystemTime t;
    // utc_now must carry a time of day; a date alone fails.
    if (ParseDateTime(line->value, t)) {
      facts.utcNow = t;
    } else {
      error.Set(*line, "utc_now must look like 2026-12-13 09:30:15");
    }
  }
  facts.tickCount64 = ReadNumber<std::uint64_t>(section, "tick_count_64", error);
  // The 64-bit and 32-bit tick counts are read apart; the 32-bit one stops at 4294967295.
  facts.tickCount32 = ReadNumber<std::uint32_t>(section, "tick_count", error);
  // Signed counters accept only 0 to 2^63-1.
  facts.performanceFrequency = ReadNumber<std::int64_t>(section, "performance_frequency", error);
  facts.performanceCounter = ReadNumber<std::int64_t>(section, "performance_counter", error);
  machine.SetClock(facts);
  return error;
}

// A text as a network fact holds it: "{U+0009}" stands for the character
// U+0009, so that a description can carry what machine.ini cannot hold
// (control characters, a leading blank, ";").
std::optional<std::string> ReadText(const IniSection& section, std::string_view key, FactError& error) {
  const IniLine* line = section.Find(key);
  if (line == nullptr) return std::nullopt;
  std::string out;
  const std::string& text = line->value;
  for (std::size_t i = 0; i < text.size();) {
    // Near the end of the text, fewer than three characters remain to compare, and the comparison
    // fails.
    if (text.compare(i, 3, "{U+") == 0) {
      const std::size_t close = text.find('}', i);
      constexpr std::uint64_t kNoCharacter = 0xFFFFFFFF;
      // The digits are read as hexadecimal: "{U+0009}" gives 9. A missing '}' or digits that are
      // not hex give kNoCharacter.
      const std::uint64_t code = close == std::string::npos
                                     ? kNoCharacter
                                     : ParseUnsigned("0x" + text.substr(i + 3, close - i - 3)).value_or(kNoCharacter);
      // Code points above U+10FFFF, surrogate halves and "{U+}" (parsed as "0x", which fails) are
      // all rejected.
      if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        error.Set(*line, line->key + " has a {U+...} that is no character");
        // The whole text is dropped on error, not just the one sequence.
        return std::nullopt;
      }
      // The character is written as UTF-8, and reading goes on after the '}'.
      AppendUtf8(out, static_cast<char32_t>(code));
      i = close + 1;
    } else {
      // Any other byte is copied as it is, a lone '{' included.
      out += text[i++];
    }
  }
  return out;
}

// "a, b, c" into its items, blanks around each removed.
std::vector<std::string> SplitList(std::string_view rest) {
  std::vector<std::string> items;
  while (!rest.empty()) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    // "a, b" gives "a" and "b"; "a,,b" keeps an empty middle item; "a," gives just "a".
    items.push_back(TrimSpaces(rest.substr(0, comma)));
    rest.remove_prefix(std::min(comma + 1, rest.size()));
  }
  return items;
}

std::optional<std::vector<std::string>> ReadList(const IniSection& section, std::string_view key) {
  const IniLine* line = section.Find(key);
  if (line == nullptr) return std::nullopt;
  // An empty value gives an empty list that still exists, unlike a missing key.
  return SplitList(line->value);
}

std::optional<bool> ReadFlagKey(const IniSection& section, std::string_view key, FactError& error) {
  const IniLine* line = section.Find(key);
  if (line == nullptr) return std::nullopt;
  return ReadFlag(*line, error);
}

FactError ReadNetworkAdapter(const IniSection& section, SnapshotMachine& machine) {
  AdapterConfigRow row;
  FactError error;
  row.description = ReadText(section, "description", error);
  row.dhcpEnabled = ReadFlagKey(section, "dhcp_enabled", error);
  row.ipAddress = ReadList(section, "ip_address");
  // The MAC text is taken verbatim, without the checks that ip_adapter addresses get.
  if (const IniLine* line = section.Find("mac_address")) row.macAddress = line->value;
  row.ipSubnet = ReadList(section, "ip_subnet");
  row.defaultIpGateway = ReadList(section, "default_ip_gateway");
  row.dnsServerSearchOrder = ReadList(section, "dns_server_search_order");
  // A missing ip_enabled counts as enabled; the flag is passed beside the row, not stored in it.
  const bool ipEnabled = ReadFlagKey(section, "ip_enabled", error).value_or(true);
  machine.AddNetworkAdapter(row, ipEnabled);
  return error;
}

// "00-1A-2B-3C-4D-5E" (or with ":"): the adapter's address bytes.
std::optional<std::vector<std::uint8_t>> ParseHardwareAddress(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  while (!text.empty()) {
    // Bytes are separated by '-' or ':', and the two may be mixed.
    const std::size_t end = std::min(text.find_first_of("-:"), text.size());
    const auto value = ParseUnsigned("0x" + std::string(text.substr(0, end)));
    // Each part is one or two hex digits: "0A-1B" is accepted, while "00A" or the empty part in
    // "00--11" fail. Empty text gives an empty address.
    if (end == 0 || end > 2 || !value) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*value));
    // A trailing separator is accepted, since nothing remains after it.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  // An address of more than 8 bytes is rejected.
  if (bytes.size() > 8) return std::nullopt;  // MAX_ADAPTER_ADDRESS_LENGTH
  return bytes;
}

FactError ReadIpAdapter(const IniSection& section, SnapshotMachine& machine) {
  IpHelperAdapter record;
  FactError error;
  record.description = ReadText(section, "description", error).value_or("");
  if (const IniLine* line = section.Find("address")) {
    const auto bytes = ParseHardwareAddress(line->value);
    if (bytes) {
      record.address = *bytes;
    } else {
      // A bad address leaves the record's address as constructed and records the error.
      error.Set(*line, "address must be up to 8 hexadecimal bytes such as 00-1A-2B-3C-4D-5E");
    }
  }
  record.type = ReadNumber<std::uint32_t>(section, "type", error).value_or(0);
  record.dhcpEnabled = ReadFlagKey(section, "dhcp_enabled", error).value_or(false);
  // "192.168.0.12/255.255.255.0, 10.1.1.1/255.0.0.0"
  for (const std::string& item : ReadList(section, "ip_address").value_or(std::vector<std::string>{})) {
    const std::size_t slash = item.find('/');
    // An item without '/' gets an empty mask, and blanks around each half are trimmed.
    record.ipAddresses.push_back(
        {TrimSpaces(item.substr(0, slash)), slash == std::string::npos ? "" : TrimSpaces(item.substr(slash + 1))});
  }
  // GetAdaptersInfo fills both lists with one "0.0.0.0" entry when empty.
  if (record.ipAddresses.empty()) record.ipAddresses.push_back({"0.0.0.0", "0.0.0.0"});
  record.gateways = ReadList(section, "gateway").value_or(std::vector<std::string>{"0.0.0.0"});
  machine.AddIpHelperAdapter(record);
  return error;
}

FactError ReadShare(const IniSection& section, SnapshotMachine& machine) {
  ShareRecord share;
  FactError error;
  share.name = ReadText(section, "name", error).value_or("");
  share.type = ReadNumber<std::uint32_t>(section, "type", error).value_or(0);
  // Name and path may both carry {U+...} sequences; a malformed one leaves the field empty.
  share.path = ReadText(section, "path", error).value_or("");
  machine.AddShare(share);
  return error;
}

struct FactReader {
  const char* section;
  FactError (*read)(const IniSection&, SnapshotMachine&);
};

// Each reader is found by the exact section name, with case kept; a name appears once, so the
// order does not matter.
constexpr FactReader kReaders[] = {
    {"session", ReadSession},
    {"processor", ReadProcessor},
    {"memory", ReadMemory},
    {"performance", ReadPerformance},
    {"power_status", ReadPowerStatus},
    {"display_device", ReadDisplayDevice},
    {"baseboard", ReadBaseBoard},  // one section per row
    {"enclosure", ReadEnclosure},  // one section per row
    {"page_file", ReadPageFile},   // one section per file
    {"version_ex", ReadVersionEx},
    {"time_zone", ReadTimeZone},
    {"locale", ReadLocale},
    {"clock", ReadClock},
    {"network_adapter", ReadNetworkAdapter},  // one section per WMI row
    {"ip_adapter", ReadIpAdapter},            // one section per IP Helper record
    {"share", ReadShare},                     // one section per share
};

}  // namespace

FactSectionResult ReadFactSection(const IniSection& section, SnapshotMachine& machine) {
  for (const FactReader& reader : kReaders) {
    if (section.name == reader.section) {
      const FactError error = reader.read(section, machine);
      return {true, error.line, error.why};
    }
  }
  // False tells the caller that the section is not a fact section at all.
  return {false, 0, {}};
}

}  // namespace runvane::platform
