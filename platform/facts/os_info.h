// Facts about the running Windows beside its registry: the version record
// of GetVersionExA, the time-zone rules, the user's locale separators and
// the clocks. Each field is empty when its call failed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace runvane::platform {

// A SYSTEMTIME. In a time-zone rule with year 0 it describes a yearly
// transition instead: `day` is the week of the month (1..4, 5 the last)
// on which `dayOfWeek` falls (0 Sunday), at the given time of day.
struct SystemTime {
  int year = 0;
  int month = 0;  // 1..12; 0 in a rule: no transition
  int dayOfWeek = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
  bool operator==(const SystemTime&) const = default;
};

// GetVersionExA with OSVERSIONINFOEXA: Windows XP Home is 5.1 with the
// personal suite bit 0x200 and product type 1 (workstation).
struct VersionExInfo {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  std::uint16_t suiteMask = 0;
  std::uint8_t productType = 0;  // 1 workstation, 2 domain controller, 3 server
};

// GetTimeZoneInformation, in minutes: UTC = local time + bias. New York is
// bias 300, daylight bias -60, daylight from March week 2 Sunday 02:00
// (standard time), standard from November week 1 Sunday 02:00 (daylight
// time).
struct TimeZoneRules {
  std::int32_t bias = 0;
  std::int32_t standardBias = 0;
  std::int32_t daylightBias = 0;
  SystemTime standardDate;  // month 0: the zone keeps no daylight saving time
  SystemTime daylightDate;
};

struct OsFacts {
  std::optional<VersionExInfo> versionEx;
  std::optional<TimeZoneRules> timeZone;
};

// GetLocaleInfo of the user's locale: "." "/" ":" in the United States,
// "," "." ":" in Germany.
struct LocaleFacts {
  std::optional<std::string> decimalSeparator;  // LOCALE_SDECIMAL
  std::optional<std::string> dateSeparator;     // LOCALE_SDATE
  std::optional<std::string> timeSeparator;     // LOCALE_STIME
};

// The clocks, read together so that they describe one moment.
struct ClockFacts {
  std::optional<SystemTime> utcNow;  // GetSystemTime
  // Milliseconds since Windows started: GetTickCount64 (Vista and later),
  // and GetTickCount, which wraps after 49.7 days.
  std::optional<std::uint64_t> tickCount64;
  std::optional<std::uint32_t> tickCount32;
  std::optional<std::int64_t> performanceFrequency;  // QueryPerformanceFrequency: 10'000'000
  std::optional<std::int64_t> performanceCounter;    // QueryPerformanceCounter
};

}  // namespace runvane::platform
