/*
 * Holds the one format table and the two lookups into it, by menu index and by command-line word.
 */
#include "reports/report_format.h"

namespace runvane::reports {

const std::array<ReportFormatInfo, kReportFormatCount>& ReportFormats() {
  // Rows stay in enum order, since callers index the table by the format's value.
  static const std::array<ReportFormatInfo, kReportFormatCount> table = {{
      {ReportFormat::Txt, "TXT", ".txt", "txt"},
      {ReportFormat::Csv, "CSV", ".csv", "csv"},
      {ReportFormat::Json, "JSON", ".json", "json"},
      {ReportFormat::Xml, "XML", ".xml", "xml"},
      {ReportFormat::Htm, "HTM", ".htm", "htm"},
  }};
  return table;
}

std::optional<ReportFormat> FormatAtMenuIndex(int index) {
  if (index < 0 || index >= static_cast<int>(kReportFormatCount)) return std::nullopt;
  return ReportFormats()[static_cast<std::size_t>(index)].format;
}

std::optional<ReportFormat> FormatOfOption(std::string_view word) {
  for (const ReportFormatInfo& info : ReportFormats()) {
    // The match is exact and case-sensitive, so "TXT" gives no format.
    if (word == info.option) return info.format;
  }
  return std::nullopt;
}

}  // namespace runvane::reports
