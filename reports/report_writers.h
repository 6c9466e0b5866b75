// The five report bodies. Each returns the whole file as UTF-8 text, every
// line ended by CR LF, the last one too; ReportFileBytes turns that into
// the bytes the file holds.
#pragma once

#include <functional>
#include <string>

#include "desktop/desktop.h"
#include "reports/report_format.h"
#include "reports/report_model.h"

namespace runvane::reports {

std::string WriteTextReport(const ReportModel& model);
std::string WriteCsvReport(const ReportModel& model);
std::string WriteJsonReport(const ReportModel& model);
std::string WriteXmlReport(const ReportModel& model);
std::string WriteHtmlReport(const ReportModel& model);

std::string WriteReportBody(ReportFormat format, const ReportModel& model);

// What the JSON report calls a category: its count in "summary", its array,
// and the one item the array holds when the list is empty.
struct JsonListNames {
  const char* countName;  // "net_framework"
  const char* listName;   // "net_frameworks"
  const char* emptyItem;  // "No .NET Framework detected"
};
JsonListNames JsonNamesOf(Category category);

// A list's title as the text report heads it: ".NET Frameworks",
// "ODBC Drivers/Connectors".
const char* ReportListTitle(Category category);

// The HTML report's style sheet (its rules, each ended by CR LF) and its
// icon line, for pages that share its look.
std::string HtmlReportStyle();
const char* HtmlReportIconLine();

// The system's ANSI conversion (desktop::Desktop::ToAnsiCodePage, or the
// portable one for a snapshot's code page).
using AnsiEncoder = std::function<desktop::AnsiText(const std::string& utf8)>;

// The bytes of the file: TXT and CSV in the ANSI code page, or as UTF-8
// with a byte-order mark when a character has no byte there ("Жук" on a
// 1252 machine), so that no name turns into question marks; JSON, XML and
// HTML as UTF-8 without a byte-order mark.
std::string ReportFileBytes(ReportFormat format, const ReportModel& model, const AnsiEncoder& toAnsi);

}  // namespace runvane::reports
