// The five report formats of File > Export As, in menu order: the menu
// index selects the format, the tag names it in the export's messages.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace runvane::reports {

enum class ReportFormat : std::size_t { Txt, Csv, Json, Xml, Htm };

struct ReportFormatInfo {
  ReportFormat format;
  const char* tag;        // "TXT", in "Error exporting TXT report:"
  const char* extension;  // ".txt"
  const char* option;     // "txt", runvane-scan --format txt
};

inline constexpr std::size_t kReportFormatCount = 5;

// Indexed by ReportFormat, which is the menu index.
const std::array<ReportFormatInfo, kReportFormatCount>& ReportFormats();

// The format of a menu index (0 .txt ... 4 .htm); empty outside 0..4.
std::optional<ReportFormat> FormatAtMenuIndex(int index);
// The format of a --format word ("txt" ... "htm"); empty for any other.
std::optional<ReportFormat> FormatOfOption(std::string_view word);

}  // namespace runvane::reports
