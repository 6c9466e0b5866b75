// File > Export As: the frame around the five body writers. It checks that
// there is something to export, names the file on the desktop, writes it
// whole or not at all, and offers to open it.
#pragma once

#include <functional>
#include <string>

#include "commands/command_context.h"
#include "reports/report_format.h"
#include "reports/report_model.h"

namespace runvane::reports {

// Where the hardware and OS texts come from: asked once per export, after
// the empty check.
using InfoTextSource = std::function<InfoTexts(const platform::Machine&)>;

inline constexpr const char* kNoDataText = "No data to be Exported! Please click on the Rescan menu first.";

// "Report saved successfully!\r\n\r\nFile: C:\...\Runvane_Rep_20261213_103015.txt\r\n\r\nWould you like to
// open the exported TXT report file now?"
std::string ExportSuccessText(ReportFormat format, const std::string& path);
// "Error exporting TXT report:\r\n" and the system's description.
std::string ExportErrorText(ReportFormat format, const std::string& systemText);

// Menu item `menuIndex` of Export As (0 .txt ... 4 .htm); any other index
// does nothing.
void ExportReport(CommandContext& c, int menuIndex, const InfoTextSource& infoTexts);

}  // namespace runvane::reports
