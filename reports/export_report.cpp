/*
 * Builds the message texts of an export and runs one export, from a menu index to the optional
 * open. ExportReport resolves the format and refuses when every list is empty. It then builds the
 * model from the machine and lists, renders the bytes and writes them atomically. Last, it reports
 * the failure or offers to open the file. The busy cursor spans exactly the path, model, render
 * and write steps.
 */
#include "reports/export_report.h"

#include "platform/paths.h"
#include "reports/report_writers.h"

namespace runvane::reports {

std::string ExportSuccessText(ReportFormat format, const std::string& path) {
  // The cast relies on the format table being indexed by ReportFormat.
  const ReportFormatInfo& info = ReportFormats()[static_cast<std::size_t>(format)];
  return "Report saved successfully!\r\n\r\nFile: " + path + "\r\n\r\nWould you like to open the exported " + info.tag +
         " report file now?";
}

std::string ExportErrorText(ReportFormat format, const std::string& systemText) {
  const ReportFormatInfo& info = ReportFormats()[static_cast<std::size_t>(format)];
  return std::string("Error exporting ") + info.tag + " report:\r\n" + systemText;
}

void ExportReport(CommandContext& c, int menuIndex, const InfoTextSource& infoTexts) {
  const std::optional<ReportFormat> format = FormatAtMenuIndex(menuIndex);
  if (!format) return;
  desktop::Desktop& d = c.desktop;
  if (c.lists.AllEmpty()) {
    d.ShowMessage({"Runvane", kNoDataText, desktop::MessageIcon::Exclamation, desktop::MessageButtons::Ok});
    return;
  }

  d.SetBusyCursor(true);
  // The file name and the generation time each read the clock, as they are
  // written; they may differ by a second.
  const std::string path = platform::GetDesktopDir(c.machine) + ReportFileStem(d.LocalNow()) +
                           ReportFormats()[static_cast<std::size_t>(*format)].extension;
  ReportModel model = BuildReportModel(c.machine, c.lists, FormatGenerationTime(d.LocalNow(), c.machine.Locale()),
                                       infoTexts ? infoTexts(c.machine) : InfoTexts{});
  // BuildReportModel leaves the UTC time empty, so it is filled here from a third read of the
  // clock.
  model.generatedUtc = FormatUtcTime(d.UtcNow());
  const std::string bytes =
      ReportFileBytes(*format, model, [&d](const std::string& utf8) { return d.ToAnsiCodePage(utf8); });
  const desktop::WriteResult written = d.WriteFileAtomically(path, bytes);
  // The cursor is restored before either message, whether or not the write succeeded.
  d.SetBusyCursor(false);

  if (!written.ok) {
    d.ShowMessage({"Runvane", ExportErrorText(*format, written.errorText), desktop::MessageIcon::Stop,
                   desktop::MessageButtons::Ok});
    return;
  }
  const desktop::MessageAnswer answer = d.ShowMessage({"Runvane [Export]", ExportSuccessText(*format, path),
                                                       desktop::MessageIcon::Question, desktop::MessageButtons::YesNo});
  // With No, the export ends here.
  if (answer == desktop::MessageAnswer::Yes) d.ShellOpen({"open", path, "", "", desktop::kShowNormal});
}

}  // namespace runvane::reports
