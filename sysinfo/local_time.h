// Calendar moments of the information texts: UTC to local time under the
// machine's time-zone rules, and the date-and-time format of the texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/facts/os_info.h"

namespace runvane::sysinfo {

using platform::LocaleFacts;
using platform::SystemTime;
using platform::TimeZoneRules;

// Milliseconds from 1970-01-01 00:00:00 to the moment (negative before),
// taking year, month, day and the time of day; dayOfWeek is not read.
std::int64_t ToEpochMilliseconds(const SystemTime& t);
// The moment as a calendar date and time, dayOfWeek included.
SystemTime FromEpochMilliseconds(std::int64_t ms);

// True when daylight saving time is in force at the UTC moment under the
// zone's rules for that moment's year. The daylight start is given in
// local standard time and the end in local daylight time; in the southern
// hemisphere the start comes later in the year than the end.
bool IsDaylightTime(std::int64_t utcMs, const TimeZoneRules& zone);

// The UTC moment in local time under the rules in force at that moment:
// an install date from summer is shown in summer time even in winter. No
// rules (the call failed) count as UTC.
SystemTime UtcToLocal(const SystemTime& utc, const std::optional<TimeZoneRules>& zone);

// "03/15/2021 08:05:09": month, day and four-digit year with the locale's
// date separator, the time of day on the 24-hour clock with its time
// separator. Without locale facts: "/" and ":".
std::string FormatDateTime(const SystemTime& t, const LocaleFacts& locale);

}  // namespace runvane::sysinfo
