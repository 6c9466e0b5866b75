// The live machine's version record, time-zone rules, locale separators
// and clocks.
#include <windows.h>

#include "platform/win/fact_readers_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::platform {
namespace {

// Copies the fields in the order SystemTime lists them; the time-zone dates keep the form Windows
// gives them, and nothing is converted.
SystemTime FromSystemTime(const SYSTEMTIME& t) {
  return {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

std::optional<std::string> LocaleText(LCTYPE type) {
  // GetLocaleInfoW counts the closing NUL and answers 0 when the value does not fit, so an
  // over-long separator gives no value rather than a cut one.
  wchar_t buffer[16] = {};  // separators are at most 4 characters
  const int chars = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, ARRAYSIZE(buffer));
  if (chars <= 0) return std::nullopt;
  return FromWide(buffer);
}

}  // namespace

OsFacts ReadOsFacts() {
  OsFacts facts;
  OSVERSIONINFOEXW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  // With the larger size in dwOSVersionInfoSize the call also fills the suite mask and product
  // type; on failure versionEx stays empty.
  if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version))) {
    facts.versionEx = VersionExInfo{version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber,
                                    version.wSuiteMask, version.wProductType};
  }
  TIME_ZONE_INFORMATION zone = {};
  // Every other answer (unknown, standard or daylight) still fills the rules, so a zone without
  // daylight saving is kept too.
  if (GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID) {
    facts.timeZone = TimeZoneRules{static_cast<std::int32_t>(zone.Bias), static_cast<std::int32_t>(zone.StandardBias),
                                   static_cast<std::int32_t>(zone.DaylightBias), FromSystemTime(zone.StandardDate),
                                   FromSystemTime(zone.DaylightDate)};
  }
  return facts;
}

LocaleFacts ReadLocaleFacts() {
  return {LocaleText(LOCALE_SDECIMAL), LocaleText(LOCALE_SDATE), LocaleText(LOCALE_STIME)};
}

ClockFacts ReadClockFacts() {
  ClockFacts facts;
  // Looked up: Vista brought it; on XP and 2000 the 32-bit count is all.
  using GetTickCount64Fn = ULONGLONG(WINAPI*)();
  const auto tickCount64 = LookUpFunction<GetTickCount64Fn>(GetModuleHandleW(L"kernel32"), "GetTickCount64");
  SYSTEMTIME now = {};
  GetSystemTime(&now);
  if (tickCount64 != nullptr) facts.tickCount64 = tickCount64();
  // GetTickCount wraps after 2^32 ms, about 49.7 days; the 64-bit count, when present, does not.
  facts.tickCount32 = GetTickCount();
  facts.utcNow = FromSystemTime(now);
  LARGE_INTEGER frequency = {};
  LARGE_INTEGER counter = {};
  if (QueryPerformanceFrequency(&frequency)) facts.performanceFrequency = frequency.QuadPart;
  if (QueryPerformanceCounter(&counter)) facts.performanceCounter = counter.QuadPart;
  return facts;
}

}  // namespace runvane::platform
