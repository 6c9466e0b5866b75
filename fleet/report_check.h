// A report's bytes checked as input from a machine anyone can touch, before
// anything of it reaches a database: its size, the shape the JSON reader
// knows, the length and characters of its machine name and lines, and its
// time. The same rules hold for both databases.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "scan/scan_diff.h"

namespace runvane::fleet {

struct ReportLimits {
  std::uint64_t maxFileBytes = 1024 * 1024;  // runvane-scan writes 5 to 50 KB
  std::size_t maxNameBytes = 255;            // a DNS name at most; Windows allows 15 (NetBIOS) or 63
  std::size_t maxLineBytes = 1024;           // the longest line of the samples is under 120
  // A report may come from a clock a little ahead of this one.
  std::time_t futureAllowanceSeconds = 15 * 60;
};

struct Snapshot {
  std::string machine;  // sys_info's computer; the file's stem when the report has none
  std::string taken;    // "2026-12-13T09:30:15Z"
  std::string source;   // the file as named
  LineLists lists;
};

struct CheckedReport {
  bool ok = false;
  std::string error;  // why the report is refused: "line 3 of \"legacy\" holds the control character U+001B"
  Snapshot snapshot;
};

// What a report says of its machine and moment when it does not say it
// itself (reports made before generated_utc): the file's stem and time.
struct ReportFallbacks {
  std::string machine;
  std::string taken;  // empty when the file's time could not be read
};

CheckedReport CheckReport(std::string_view bytes, const ReportFallbacks& fallbacks, std::time_t now,
                          const ReportLimits& limits = {});

// Empty, or why a name or line may not be stored: longer than `maxBytes`,
// malformed UTF-8, or holding a control character (C0, DEL or C1), which
// would reach a terminal or spreadsheet raw.
std::string TextFault(std::string_view text, std::size_t maxBytes);

// The moment of "YYYY-MM-DDTHH:MM:SSZ" in seconds since 1970, when it is
// one: "2026-02-30T00:00:00Z" and "9999-99-99T99:99:99Z" are not.
bool ParseUtcTime(const std::string& text, std::time_t& seconds);

// The moment in that form: "2026-12-10T08:00:00Z".
std::string UtcTimeText(std::time_t seconds);

}  // namespace runvane::fleet
