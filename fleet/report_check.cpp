/*
 * Checks a report's bytes and turns them into a Snapshot in a fixed order: size, JSON shape,
 * machine name, time, then every line of every list. The first fault stops the check and becomes
 * the error text. UtcTimeText writes the form that ParseUtcTime reads, so a file's modification
 * time can stand in for a missing report time.
 */
#include "fleet/report_check.h"

#include <cstdio>

#include "common/text.h"
#include "reports/json_report_reader.h"
#include "reports/report_writers.h"

namespace runvane::fleet {
namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string CodePointName(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::string TextFault(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes) {
    return "is " + std::to_string(text.size()) + " bytes long, more than " + std::to_string(maxBytes);
  }
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = NextCodePoint(text, i);
    // A U+FFFD written in the text takes three bytes, so only one that used up a single byte marks
    // bytes that are no UTF-8.
    if (c == 0xFFFD && i == at + 1) return "is no UTF-8 text";
    if (IsControl(c)) return "holds the control character " + CodePointName(c);
  }
  return {};
}

std::string UtcTimeText(std::time_t seconds) {
  std::tm t{};
  gmtime_r(&seconds, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &t);
  return text;
}

bool ParseUtcTime(const std::string& text, std::time_t& seconds) {
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
  // The shape is checked character by character before any std::stoi, so the conversions below
  // never meet a non-digit.
  if (text.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool ok = kShape[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kShape[i];
    if (!ok) return false;
  }
  const auto number = [&text](std::size_t at, std::size_t digits) { return std::stoi(text.substr(at, digits)); };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1970 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return false;
  // February gains a day in leap years: 2028-02-29 passes, while 2100-02-29 fails, since 2100
  // divides by 100 but not by 400; a second of 60 is refused.
  if (day < 1 || day > kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0)) return false;
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // timegm reads the fields as UTC, whereas mktime would apply the local zone.
  seconds = timegm(&t);
  return true;
}

CheckedReport CheckReport(std::string_view bytes, const ReportFallbacks& fallbacks, std::time_t now,
                          const ReportLimits& limits) {
  CheckedReport result;
  const auto fail = [&result](std::string why) {
    result.error = std::move(why);
    return result;
  };
  if (bytes.size() > limits.maxFileBytes) {
    return fail("is larger than " + std::to_string(limits.maxFileBytes) + " bytes (--max-report-size)");
  }
  const auto report = reports::ReadJsonReportLists(bytes);
  if (!report.ok) return fail(report.error);
  Snapshot& s = result.snapshot;
  // The report's own computer name wins; the file's stem is used only when the report gives none.
  s.machine = report.computer.empty() ? fallbacks.machine : report.computer;
  if (s.machine.empty()) return fail("names no machine");
  if (const std::string why = TextFault(s.machine, limits.maxNameBytes); !why.empty()) {
    return fail("its machine name " + why);
  }
  s.taken = report.generatedUtc.empty() ? fallbacks.taken : report.generatedUtc;
  std::time_t taken = 0;
  if (s.taken.empty()) return fail("has no time");
  if (!ParseUtcTime(s.taken, taken))
    return fail("\"generated_utc\" is no UTC time as 2026-12-13T09:30:15Z: " + s.taken);
  // A report up to futureAllowanceSeconds ahead passes: with the default of 900, a time 10 minutes
  // past now is accepted and one 20 minutes past is refused.
  if (taken > now + limits.futureAllowanceSeconds) return fail("is taken in the future: " + s.taken);
  for (const CategoryInfo& c : Categories()) {
    const auto& lines = report.lists[static_cast<std::size_t>(c.category)];
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (const std::string why = TextFault(lines[i], limits.maxLineBytes); !why.empty()) {
        return fail("line " + std::to_string(i + 1) + " of \"" + reports::JsonNamesOf(c.category).listName + "\" " +
                    why);
      }
    }
  }
  s.lists = report.lists;
  result.ok = true;
  return result;
}

}  // namespace runvane::fleet
