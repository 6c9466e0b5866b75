// runvane-scan [--info] [--machine DIR]: one scan, printed as the window
// shows it: the summary line, then each list's title and its lines. With
// --info: the hardware text, an empty line and the operating-system text,
// as the HW Info and OS Info boxes show them (CR LF line breaks). With
// --network: the texts of the Network menu's boxes (--help tells the order).
// runvane-scan --format txt|csv|json|xml|htm [--output FILE] [--machine DIR]:
// the report of that scan, byte for byte as File > Export As writes it.
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/code_page.h"
#include "netinfo/adapter_info.h"
#include "netinfo/public_address.h"
#include "netinfo/share_list.h"
#include "platform/os_version.h"
#include "platform/snapshot/snapshot_machine.h"
#include "reports/info_texts.h"
#include "reports/report_writers.h"
#include "scan/scan.h"
#include "sysinfo/hw_info.h"
#include "sysinfo/os_info.h"
#ifdef RUNVANE_LIVE_MACHINE
#include <fcntl.h>
#include <io.h>

#include "desktop/win32_desktop_win.h"
#include "platform/win/live_machine.h"
#include "web/web_addresses.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: runvane-scan [--machine DIR] [--info | --network [--public-address] |\n"
    "                    --format txt|csv|json|xml|htm [--output FILE]]\n"
    "  --machine DIR   scan the sample machine in DIR (.reg files and machine.ini)\n"
    "                  instead of the machine it runs on (Windows only)\n"
    "  --info          print the hardware and OS texts instead of the lists\n"
    "  --network       print the Network menu's texts instead of the lists, in\n"
    "                  this order, an empty line between two: the public address\n"
    "                  (only with --public-address, which asks the web service;\n"
    "                  Windows only), the adapter text of Network Info, the share\n"
    "                  list of Network Shares (CR LF line breaks, one at the end)\n"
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
  std::string machineDir;
  std::optional<runvane::reports::ReportFormat> format;
  std::string output;
  bool info = false;
  bool network = false;
  bool publicAddress = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--machine" && i + 1 < argc) {
      machineDir = argv[++i];
    } else if (arg == "--format" && i + 1 < argc) {
      format = runvane::reports::FormatOfOption(argv[++i]);
      if (!format) return Fail("unknown format '" + std::string(argv[i]) + "' (txt, csv, json, xml or htm)");
    } else if (arg == "--output" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "--info") {
      info = true;
    } else if (arg == "--network") {
      network = true;
    } else if (arg == "--public-address") {
      publicAddress = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      return Fail("unknown argument '" + std::string(arg) + "' (runvane-scan --help lists the options)");
    }
  }
  if (!output.empty() && !format) return Fail("--output needs --format");
  if (int(info) + int(network) + int(format.has_value()) > 1) {
    return Fail("--info, --network and --format do not go together");
  }
  if (publicAddress && !network) return Fail("--public-address needs --network");
#ifndef RUNVANE_LIVE_MACHINE
  if (publicAddress) return Fail("--public-address: only the Windows build asks the web service");
#endif

  std::unique_ptr<runvane::platform::Machine> machine;
  // The ANSI conversion of the machine: a snapshot names its code page.
  runvane::reports::AnsiEncoder toAnsi;
  if (!machineDir.empty()) {
    auto snapshot = std::make_unique<runvane::platform::SnapshotMachine>();
    const auto loaded = runvane::platform::LoadSnapshot(machineDir, *snapshot);
    if (!loaded.ok) return Fail(loaded.error);
    toAnsi = [codePage = snapshot->AnsiCodePage()](const std::string& utf8) {
      return runvane::desktop::EncodeForCodePage(utf8, codePage);
    };
    machine = std::move(snapshot);
  } else {
#ifdef RUNVANE_LIVE_MACHINE
    machine = runvane::platform::CreateLiveMachine();
    toAnsi = [](const std::string& utf8) { return runvane::desktop::Win32Desktop().ToAnsiCodePage(utf8); };
#else
    return Fail("needs --machine DIR here: only the Windows build can scan the machine it runs on");
#endif
  }

  const auto& m = *machine;
  std::string out;
  if (info) {
    out = runvane::sysinfo::BuildHwInfo(m) + "\r\n\r\n" + runvane::sysinfo::BuildOsInfo(m) + "\r\n";
  } else if (network) {
#ifdef RUNVANE_LIVE_MACHINE
    if (publicAddress) {
      runvane::desktop::Win32Desktop d;
      out = runvane::netinfo::GetPublicAddress(d, runvane::web::BuiltInAddresses()) + "\r\n\r\n";
    }
#endif
    out += runvane::netinfo::BuildNetworkInfo(m, runvane::platform::IsWin2000(m)) + "\r\n\r\n" +
           runvane::netinfo::BuildShareList(m);
    if (!out.ends_with("\r\n")) out += "\r\n";
  } else {
    runvane::ScanLists lists([&m](std::string_view a, std::string_view b) { return m.CompareText(a, b); });
    runvane::RunScan(m, lists);
    out = format ? ReportBytes(*format, m, lists, toAnsi) : Render(lists);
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
