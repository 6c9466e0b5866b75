/*
 * Formats the report's times and file stem. It also gathers a ReportModel from the machine's
 * session facts, the privilege text, the caller's info texts and each category's lines;
 * generatedUtc is left for the caller to set.
 */
#include "reports/report_model.h"

#include <cstdio>

#include "sysinfo/local_time.h"
#include "sysinfo/privilege.h"
#include "web/app_version.h"

namespace runvane::reports {
namespace {

std::string TwoDigits(int n) {
  char buffer[16];
  // %02d pads but never cuts: 7 gives "07" and 2026 stays "2026"; the 16-byte buffer holds any
  // int.
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

std::string FourDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d", n);
  return buffer;
}

}  // namespace

int ReportModel::Total() const {
  int total = 0;
  for (const auto& list : items) total += static_cast<int>(list.size());
  return total;
}

std::string FormatGenerationTime(const desktop::DateTime& t, const platform::LocaleFacts& locale) {
  // Copied field by field into the SystemTime that the locale formatter takes.
  const platform::SystemTime moment{t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
  return sysinfo::FormatDateTime(moment, locale);
}

std::string FormatUtcTime(const desktop::DateTime& utc) {
  return FourDigits(utc.year) + "-" + TwoDigits(utc.month) + "-" + TwoDigits(utc.day) + "T" + TwoDigits(utc.hour) +
         ":" + TwoDigits(utc.minute) + ":" + TwoDigits(utc.second) + "Z";
}

std::string ReportFileStem(const desktop::DateTime& t) {
  return "Runvane_Rep_" + FourDigits(t.year) + TwoDigits(t.month) + TwoDigits(t.day) + "_" + TwoDigits(t.hour) +
         TwoDigits(t.minute) + TwoDigits(t.second);
}

ReportModel BuildReportModel(const platform::Machine& m, const ScanLists& lists, const std::string& generated,
                             InfoTexts info) {
  ReportModel model;
  model.version = web::GetAppVersion();
  model.generated = generated;
  const platform::SessionFacts session = m.Session();
  // An unknown computer or user name becomes an empty string, not an error.
  model.computer = session.computerName.value_or(std::string());
  model.user = session.userName.value_or(std::string());
  model.privileges = sysinfo::GetPrivilegeText(m);
  model.info = std::move(info);
  for (const CategoryInfo& c : Categories()) {
    // Each category fills the slot of its own value, so the order of the loop does not matter.
    model.items[static_cast<std::size_t>(c.category)] = lists[c.category].Lines();
  }
  return model;
}

}  // namespace runvane::reports
