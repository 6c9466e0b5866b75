// Calendar arithmetic and UTC to local time under time-zone rules, across
// both seasons and both hemispheres.
#include "sysinfo/local_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace runvane::sysinfo {
namespace {

// The fields run year, month, dayOfWeek, day, hour, minute, second, milliseconds. dayOfWeek is
// left at 0 because ToEpochMilliseconds is not expected to need it.
SystemTime At(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
  return {year, month, 0, day, hour, minute, second, ms};
}

// "2026-03-08 01:59:59.000", for readable failures.
std::string Show(const SystemTime& t) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.milliseconds);
  return text;
}

// A yearly transition: week 1..4 of the month, 5 the last.
SystemTime Rule(int month, int week, int dayOfWeek, int hour) { return {0, month, dayOfWeek, week, hour, 0, 0, 0}; }

// The fields are bias, standard bias, daylight bias, then the standard date and the daylight date,
// all in minutes, with local time being UTC minus the biases. For New York in winter, 09:30 UTC
// minus 300 minutes is 04:30. In summer, 300 - 60 = 240 minutes gives 12:00 from 16:00.
const TimeZoneRules kNewYork{300, 0, -60, Rule(11, 1, 0, 2), Rule(3, 2, 0, 2)};
const TimeZoneRules kBerlin{-60, 0, -60, Rule(10, 5, 0, 3), Rule(3, 5, 0, 2)};
const TimeZoneRules kSydney{-600, 0, -60, Rule(4, 1, 0, 3), Rule(10, 1, 0, 2)};
// Tokyo and India have empty transition dates, so only the bias ever applies, and India's 330
// minutes gives a half-hour offset.
const TimeZoneRules kTokyo{-540, 0, 0, {}, {}};
const TimeZoneRules kIndia{-330, 0, 0, {}, {}};

// Milliseconds are counted from 1970-01-01 00:00 UTC, with negative values before it.
// FromEpochMilliseconds also fills in dayOfWeek, with 0 for Sunday, so 1970-01-01 comes back as 4,
// a Thursday.
TEST(EpochMilliseconds, CalendarDatesBothWays) {
  const struct {
    SystemTime t;
    std::int64_t ms;
    int dayOfWeek;
  } cases[] = {
      {At(1970, 1, 1, 0, 0, 0), 0, 4},
      {At(1969, 12, 31, 23, 59, 59, 999), -1, 3},
      {At(2000, 2, 29, 12, 0, 0), 951'825'600'000, 2},
      {At(2026, 12, 13, 9, 30, 15, 250), 1'797'154'215'250, 0},
      {At(1899, 12, 30, 0, 0, 0), -2'209'161'600'000, 6},
      {At(1601, 1, 1, 0, 0, 0), -11'644'473'600'000, 1},
      {At(2100, 3, 1, 0, 0, 0), 4'107'542'400'000, 1},  // 2100 is no leap year
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToEpochMilliseconds(c.t), c.ms) << Show(c.t);
    SystemTime back = c.t;
    // The round trip is expected to set dayOfWeek, which At leaves at 0, so it is copied in before
    // the comparison.
    back.dayOfWeek = c.dayOfWeek;
    EXPECT_EQ(FromEpochMilliseconds(c.ms), back) << Show(c.t);
  }
}

struct LocalCase {
  const char* why;
  const TimeZoneRules* zone;
  SystemTime utc;
  SystemTime local;
};

// Transition hours are local times under the rules in force just before the change. New York's
// 02:00 standard time in spring is 07:00 UTC, and its 02:00 daylight time in autumn is 06:00 UTC.
// Sydney's daylight period runs from October to April, across the new year.
TEST(UtcToLocal, EachMomentUnderTheRulesInForceThen) {
  const LocalCase cases[] = {
      {"New York winter", &kNewYork, At(2026, 12, 13, 9, 30, 15), At(2026, 12, 13, 4, 30, 15)},
      {"New York summer", &kNewYork, At(2026, 7, 4, 16, 0, 0), At(2026, 7, 4, 12, 0, 0)},
      {"last standard second before spring", &kNewYork, At(2026, 3, 8, 6, 59, 59), At(2026, 3, 8, 1, 59, 59)},
      {"spring forward at 02:00 standard", &kNewYork, At(2026, 3, 8, 7, 0, 0), At(2026, 3, 8, 3, 0, 0)},
      {"last daylight second in autumn", &kNewYork, At(2026, 11, 1, 5, 59, 59), At(2026, 11, 1, 1, 59, 59)},
      {"fall back at 02:00 daylight", &kNewYork, At(2026, 11, 1, 6, 0, 0), At(2026, 11, 1, 1, 0, 0)},
      {"another year's Sundays", &kNewYork, At(2021, 3, 14, 7, 0, 0), At(2021, 3, 14, 3, 0, 0)},
      {"last Sunday of March (the 29th)", &kBerlin, At(2026, 3, 29, 0, 59, 59), At(2026, 3, 29, 1, 59, 59)},
      {"Berlin spring forward", &kBerlin, At(2026, 3, 29, 1, 0, 0), At(2026, 3, 29, 3, 0, 0)},
      {"last Sunday of October (the 25th)", &kBerlin, At(2026, 10, 25, 0, 59, 59), At(2026, 10, 25, 2, 59, 59)},
      {"Berlin fall back", &kBerlin, At(2026, 10, 25, 1, 0, 0), At(2026, 10, 25, 2, 0, 0)},
      {"Sydney summer in January", &kSydney, At(2026, 1, 15, 0, 0, 0), At(2026, 1, 15, 11, 0, 0)},
      {"Sydney, last daylight second in April", &kSydney, At(2026, 4, 4, 15, 59, 59), At(2026, 4, 5, 2, 59, 59)},
      {"Sydney fall back", &kSydney, At(2026, 4, 4, 16, 0, 0), At(2026, 4, 5, 2, 0, 0)},
      {"Sydney winter", &kSydney, At(2026, 7, 1, 0, 0, 0), At(2026, 7, 1, 10, 0, 0)},
      {"Sydney spring forward", &kSydney, At(2026, 10, 3, 16, 0, 0), At(2026, 10, 4, 3, 0, 0)},
      {"Sydney across the new year", &kSydney, At(2026, 12, 31, 14, 0, 0), At(2027, 1, 1, 1, 0, 0)},
      {"no daylight saving time", &kTokyo, At(2026, 7, 1, 20, 0, 0), At(2026, 7, 2, 5, 0, 0)},
      {"half-hour bias", &kIndia, At(2026, 1, 1, 0, 0, 0), At(2026, 1, 1, 5, 30, 0)},
      {"no rules: UTC", nullptr, At(2026, 7, 1, 20, 0, 0), At(2026, 7, 1, 20, 0, 0)},
  };
  for (const auto& c : cases) {
    // A null zone becomes nullopt, and UtcToLocal then returns the UTC time unchanged.
    const std::optional<TimeZoneRules> zone = c.zone ? std::optional(*c.zone) : std::nullopt;
    const SystemTime got = UtcToLocal(c.utc, zone);
    EXPECT_EQ(Show(got), Show(c.local)) << c.why;
  }
}

// A transition date with a year set applies only in that year. In July 2027 the zone stays on
// standard time, so 16:00 UTC is 11:00 rather than 12:00.
TEST(UtcToLocal, AFixedTransitionDateHoldsForItsOwnYearOnly) {
  TimeZoneRules zone = kNewYork;
  zone.daylightDate = {2026, 3, 0, 8, 2, 0, 0, 0};
  zone.standardDate = {2026, 11, 0, 1, 2, 0, 0, 0};
  EXPECT_EQ(Show(UtcToLocal(At(2026, 7, 4, 16, 0, 0), zone)), Show(At(2026, 7, 4, 12, 0, 0)));
  EXPECT_EQ(Show(UtcToLocal(At(2027, 7, 4, 16, 0, 0), zone)), Show(At(2027, 7, 4, 11, 0, 0)));
}

// The standard bias is added only outside daylight time. In Berlin in January, 12:00 UTC minus
// (-60 + 15) minutes is 12:45. July uses the daylight bias of -60 instead, which gives 14:00.
TEST(UtcToLocal, StandardBiasAppliesOutsideDaylightTime) {
  TimeZoneRules zone = kBerlin;
  zone.standardBias = 15;
  EXPECT_EQ(Show(UtcToLocal(At(2026, 1, 1, 12, 0, 0), zone)), Show(At(2026, 1, 1, 12, 45, 0)));
  EXPECT_EQ(Show(UtcToLocal(At(2026, 7, 1, 12, 0, 0), zone)), Show(At(2026, 7, 1, 14, 0, 0)));
}

// The date is written month/day/year with the locale's date separator, the second string, and the
// time uses the third string. An empty locale gives "/" and ":". Milliseconds are dropped, 999
// included, and years are padded to four digits.
TEST(FormatDateTime, MonthDayYearAndTheLocaleSeparators) {
  const SystemTime t = At(2021, 3, 15, 8, 5, 9, 999);
  EXPECT_EQ(FormatDateTime(t, {}), "03/15/2021 08:05:09");
  EXPECT_EQ(FormatDateTime(t, {",", ".", ":"}), "03.15.2021 08:05:09");
  EXPECT_EQ(FormatDateTime(t, {".", "-", "."}), "03-15-2021 08.05.09");
  EXPECT_EQ(FormatDateTime(At(800, 1, 2, 23, 0, 0), {}), "01/02/0800 23:00:00");
}

}  // namespace
}  // namespace runvane::sysinfo
