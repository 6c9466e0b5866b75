// runvane-scan [--info] [--machine DIR | --windows-root DIR ...]: one scan, printed as the window
// shows it: the summary line, then each list's title and its lines. With
// --info: the hardware text, an empty line and the operating-system text,
// as the HW Info and OS Info boxes show them (CR LF line breaks).
// runvane-scan --format txt|csv|json|xml|htm [--output FILE] [--machine DIR]:
// the report of that scan, byte for byte as File > Export As writes it.
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/scan_source.h"
#include "reports/info_texts.h"
#include "reports/report_writers.h"
#include "scan/scan.h"
#include "sysinfo/hw_info.h"
#include "sysinfo/os_info.h"
#ifdef RUNVANE_LIVE_MACHINE
#include <fcntl.h>
#include <io.h>

#include "desktop/win32_desktop_win.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: runvane-scan [--machine DIR | --windows-root DIR [--user NAME] | --hive KIND=FILE ...]\n"
    "                    [--info | --format txt|csv|json|xml|htm [--output FILE]]\n";
constexpr const char* kUsageRest =
    "  --info          print the hardware and OS texts instead of the lists\n"
    "  --format F      print the report in format F instead of the lists, as\n"
    "                  File > Export As writes it for this machine now\n"
    "  --output FILE   write the report into FILE instead of standard output\n"
    "  --help, -h      show this help\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "runvane-scan: %s\n", message.c_str());
  return 2;
}

std::string Render(const runvane::ScanLists& lists) {
  std::string out = runvane::SummaryLine(lists) + "\n";
  for (const runvane::CategoryInfo& c : runvane::Categories()) {
    out += "\n";
    out += c.title;
    out += "\n";
    for (const auto& line : lists[c.category].Lines()) out += line + "\n";
  }
  return out;
}

// The report of the scan, its time from the clock here: the local time as the
// window would take it, with the machine's locale separators.
std::string ReportBytes(runvane::reports::ReportFormat format, const runvane::platform::Machine& m,
                        const runvane::ScanLists& lists, const runvane::reports::AnsiEncoder& toAnsi) {
  namespace desktop = runvane::desktop;
#ifdef RUNVANE_LIVE_MACHINE
  desktop::Win32Desktop d;
  const std::string generated = runvane::reports::FormatGenerationTime(d.LocalNow(), m.Locale());
#else
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const desktop::DateTime t{
      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0,
      local.tm_wday};
  const std::string generated = runvane::reports::FormatGenerationTime(t, m.Locale());
#endif
  const auto model = runvane::reports::BuildReportModel(m, lists, generated, runvane::reports::SystemInfoTexts(m));
  return runvane::reports::ReportFileBytes(format, model, toAnsi);
}

}  // namespace

int main(int argc, char** argv) {
  runvane::ScanSourceOptions sourceOptions;
  std::optional<runvane::reports::ReportFormat> format;
  std::string output;
  bool info = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string optionError;
    if (const int used = runvane::TakeScanSourceOption(argc, argv, i, sourceOptions, optionError)) {
      if (!optionError.empty()) return Fail(optionError);
      i += used - 1;
    } else if (arg == "--format" && i + 1 < argc) {
      format = runvane::reports::FormatOfOption(argv[++i]);
      if (!format) return Fail("unknown format '" + std::string(argv[i]) + "' (txt, csv, json, xml or htm)");
    } else if (arg == "--output" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "--info") {
      info = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(runvane::kScanSourceUsage, stdout);
      std::fputs(kUsageRest, stdout);
      return 0;
    } else {
      return Fail("unknown argument '" + std::string(arg) + "' (runvane-scan --help lists the options)");
    }
  }
  if (!output.empty() && !format) return Fail("--output needs --format");
  if (info && format) return Fail("--info and --format do not go together");

  const runvane::ScanSource source = runvane::OpenScanSource(sourceOptions);
  if (!source.machine) return Fail(source.error);
  const auto& toAnsi = source.toAnsi;

  const auto& m = *source.machine;
  std::string out;
  if (info) {
    out = runvane::sysinfo::BuildHwInfo(m) + "\r\n\r\n" + runvane::sysinfo::BuildOsInfo(m) + "\r\n";
  } else {
    runvane::ScanLists lists([&m](std::string_view a, std::string_view b) { return m.CompareText(a, b); });
    runvane::RunScan(m, lists);
    out = format ? ReportBytes(*format, m, lists, toAnsi) : Render(lists);
  }
  // A damaged hive record read as missing would make a quietly wrong scan.
  if (source.fault) {
    if (const std::string fault = source.fault(); !fault.empty()) return Fail(fault);
  }
  if (!output.empty()) {
    FILE* file = std::fopen(output.c_str(), "wb");
    if (!file) return Fail("cannot write " + output);
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (std::fclose(file) == 0 && ok) return 0;
    std::remove(output.c_str());  // no half-written report stays
    return Fail("cannot write " + output);
  }
#ifdef RUNVANE_LIVE_MACHINE
  _setmode(_fileno(stdout), _O_BINARY);  // UTF-8 and LF exactly as on the host
#endif
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}
