/*
 * Converts between SystemTime fields and milliseconds since 1970-01-01 and applies a time zone's
 * rules. UtcToLocal turns a UTC time into epoch milliseconds, asks IsDaylightTime which bias
 * applies, subtracts that bias and converts back. Daylight rules are either a fixed date in one
 * year or an nth weekday of a month, turned into a local moment per year by TransitionInYear.
 * FormatDateTime prints the fields month first with the locale's separators.
 */
#include "sysinfo/local_time.h"

namespace runvane::sysinfo {
namespace {

constexpr std::int64_t kMsPerMinute = 60'000;
constexpr std::int64_t kMsPerDay = 86'400'000;

// Rounds toward minus infinity: (-1, 86400000) -> -1, so a moment before 1970 lands on the
// previous day, not day 0.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Days from 1970-01-01 to a date of the Gregorian calendar, counted in
// 400-year cycles of 146097 days that start on 1 March (so that the leap
// day ends a year).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February count as the end of the previous year.
  year -= month <= 2;
  const std::int64_t cycle = FloorDivide(year, 400);
  const std::int64_t yearOfCycle = year - cycle * 400;                          // 0..399
  // For May (month 5): (153 * 2 + 2) / 5 = 61, the days of March and April.
  const std::int64_t dayOfYear = (153 * ((month + 9) % 12) + 2) / 5 + day - 1;  // from 1 March
  // A leap day every 4 years, minus one every 100; the 400-year rule is covered by counting whole
  // cycles.
  const std::int64_t dayOfCycle = yearOfCycle * 365 + yearOfCycle / 4 - yearOfCycle / 100 + dayOfYear;
  return cycle * 146097 + dayOfCycle - 719468;  // 719468: 0000-03-01 to 1970-01-01
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t cycle = FloorDivide(days, 146097);
  const std::int64_t dayOfCycle = days - cycle * 146097;  // 0..146096
  // Undoes the leap-day count to find the year in the cycle, so the last day of each 4-, 100- and
  // 400-year span stays in its own year.
  const std::int64_t yearOfCycle = (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / 146096) / 365;
  const std::int64_t dayOfYear = dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;  // 0 March .. 11 February
  day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  // January and February belong to the next calendar year, since the counted year starts in March.
  year = static_cast<int>(yearOfCycle + cycle * 400 + (month <= 2));
}

int DaysInMonth(int year, int month) {
  // A month's length as the difference of two first days: February 2024 -> 29.
  return static_cast<int>(DaysFromCivil(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) -
                          DaysFromCivil(year, month, 1));
}

// 1970-01-01 was a Thursday (4).
int DayOfWeek(std::int64_t days) { return static_cast<int>(((days + 4) % 7 + 7) % 7); }

std::int64_t TimeOfDayMs(const SystemTime& t) {
  return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
}

// The local wall-clock moment (as epoch milliseconds) at which a rule's
// transition happens in `year`; empty when it does not happen that year.
std::optional<std::int64_t> TransitionInYear(const SystemTime& rule, int year) {
  if (rule.month < 1 || rule.month > 12) return std::nullopt;
  if (rule.year != 0) {
    // A fixed date holds for its own year only.
    if (rule.year != year) return std::nullopt;
    return DaysFromCivil(year, rule.month, rule.day) * kMsPerDay + TimeOfDayMs(rule);
  }
  // Week 1..4 of the month, 5 the last: the 2nd Sunday of March 2026 is the 8th.
  const std::int64_t first = DaysFromCivil(year, rule.month, 1);
  // The first day of the month with the rule's weekday, plus (day - 1) weeks. Week 5 past the
  // month's end is pulled back a week at a time, giving the last such weekday.
  int day = 1 + ((rule.dayOfWeek - DayOfWeek(first)) % 7 + 7) % 7 + 7 * (rule.day - 1);
  while (day > DaysInMonth(year, rule.month)) day -= 7;
  return (first + day - 1) * kMsPerDay + TimeOfDayMs(rule);
}

bool KeepsDaylightTime(const TimeZoneRules& zone) {
  // A standard or daylight month of 0 means the zone keeps no daylight time.
  return zone.standardDate.month != 0 && zone.daylightDate.month != 0;
}

}  // namespace

std::int64_t ToEpochMilliseconds(const SystemTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * kMsPerDay + TimeOfDayMs(t);
}

SystemTime FromEpochMilliseconds(std::int64_t ms) {
  const std::int64_t days = FloorDivide(ms, kMsPerDay);
  // The floor division leaves rest in 0..kMsPerDay - 1, so the time fields are never negative.
  std::int64_t rest = ms - days * kMsPerDay;
  SystemTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.dayOfWeek = DayOfWeek(days);
  t.hour = static_cast<int>(rest / 3'600'000);
  rest %= 3'600'000;
  t.minute = static_cast<int>(rest / kMsPerMinute);
  rest %= kMsPerMinute;
  t.second = static_cast<int>(rest / 1000);
  t.milliseconds = static_cast<int>(rest % 1000);
  return t;
}

bool IsDaylightTime(std::int64_t utcMs, const TimeZoneRules& zone) {
  if (!KeepsDaylightTime(zone)) return false;
  const std::int64_t standardOffset = (zone.bias + zone.standardBias) * kMsPerMinute;
  const std::int64_t daylightOffset = (zone.bias + zone.daylightBias) * kMsPerMinute;
  // The year comes from standard local time, so the transitions are looked up in the zone's own
  // year, not UTC's.
  const int year = FromEpochMilliseconds(utcMs - standardOffset).year;
  const auto start = TransitionInYear(zone.daylightDate, year);
  const auto end = TransitionInYear(zone.standardDate, year);
  if (!start || !end) return false;
  // The start is converted to UTC with the standard offset, the end with the daylight offset.
  const std::int64_t startUtc = *start + standardOffset;
  const std::int64_t endUtc = *end + daylightOffset;
  // With the start before the end, daylight time is the half-open span from start to end.
  if (startUtc < endUtc) return utcMs >= startUtc && utcMs < endUtc;
  return utcMs >= startUtc || utcMs < endUtc;  // summer spans the turn of the year
}

SystemTime UtcToLocal(const SystemTime& utc, const std::optional<TimeZoneRules>& zone) {
  const std::int64_t utcMs = ToEpochMilliseconds(utc);
  if (!zone) return FromEpochMilliseconds(utcMs);
  std::int64_t bias = zone->bias;
  // Zones without daylight time use bias alone; standardBias is not added for them.
  if (KeepsDaylightTime(*zone)) bias += IsDaylightTime(utcMs, *zone) ? zone->daylightBias : zone->standardBias;
  // A bias of -60 minutes gives local time = UTC + 1 hour.
  return FromEpochMilliseconds(utcMs - bias * kMsPerMinute);
}

std::string FormatDateTime(const SystemTime& t, const LocaleFacts& locale) {
  const std::string date = locale.dateSeparator.value_or("/");
  const std::string time = locale.timeSeparator.value_or(":");
  // At least `width` digits, zeros in front: (5, 2) -> "05".
  const auto digits = [](int value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
  };
  // 8 March 2026 14:05:09 with "." and ":" -> "03.08.2026 14:05:09".
  return digits(t.month, 2) + date + digits(t.day, 2) + date + digits(t.year, 4) + " " + digits(t.hour, 2) + time +
         digits(t.minute, 2) + time + digits(t.second, 2);
}

}  // namespace runvane::sysinfo
