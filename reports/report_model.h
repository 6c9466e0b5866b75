// What a report holds, gathered once per export: the header facts, the two
// information texts and the lines of the four lists. The body writers read
// only this; where each piece comes from is the export frame's business
// (reports/export_report.h) or runvane-scan's.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "platform/machine.h"
#include "scan/scan.h"

namespace runvane::reports {

// The hardware and operating-system summaries as their builders return
// them: "Key: value" lines split by CR LF, groups split by one empty line.
struct InfoTexts {
  std::string hardware;
  std::string os;
};

struct ReportModel {
  std::string title = "Runvane";
  std::string version;    // "2.5.0"
  std::string generated;  // "12/13/2026 10:30:15"
  // The same moment in UTC as ISO 8601, "2026-12-13T09:30:15Z", for
  // programs that read reports back: `generated` follows the locale.
  std::string generatedUtc;
  std::string computer;  // empty when %COMPUTERNAME% is unset
  std::string user;
  std::string privileges;  // "Admin mode" or "User mode"
  InfoTexts info;
  std::array<std::vector<std::string>, kCategoryCount> items;  // by Category, in display order

  int Count(Category c) const { return static_cast<int>(items[static_cast<std::size_t>(c)].size()); }
  int Total() const;
};

// Month, day, year, hour, minute, second with the locale's separators, as
// the OS text writes its times: "12/13/2026 10:30:15" in United States
// settings, "12.13.2026 10:30:15" in German ones.
std::string FormatGenerationTime(const desktop::DateTime& t, const platform::LocaleFacts& locale);

// "2026-12-13T09:30:15Z" from a UTC moment.
std::string FormatUtcTime(const desktop::DateTime& utc);

// "Runvane_Rep_20240131_235959", independent of the locale.
std::string ReportFileStem(const desktop::DateTime& t);

// The model for a machine and its lists at a moment: computer and user from
// the session facts, the privilege text, the lines of every list.
ReportModel BuildReportModel(const platform::Machine& m, const ScanLists& lists, const std::string& generated,
                             InfoTexts info);

}  // namespace runvane::reports
