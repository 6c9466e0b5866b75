// runvane-scan: one scan of a machine on the command line (runvane-scan
// --help; app/scan_cli/ holds the options and one file per mode). This file
// gives what only the program itself has: on Windows the machine it runs on
// and the desktop's clock and code page; on the host the C library's clock
// and the hive reader for offline installations.
#include <ctime>

#include "app/scan_cli/cli.h"
#ifdef RUNVANE_LIVE_MACHINE
#include <windows.h>
// After windows.h, which it builds on.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "desktop/win32_desktop_win.h"
#include "netinfo/public_address.h"
#include "platform/win/live_machine.h"
#include "platform/win/wide_text_win.h"
#include "web/web_addresses.h"
#endif
#ifdef RUNVANE_OFFLINE_WINDOWS
#include "platform/hive/windows_root.h"
#endif
#ifndef RUNVANE_LIVE_MACHINE
#endif

#ifdef RUNVANE_LIVE_MACHINE
namespace {

// The arguments as UTF-8, from the UTF-16 command line: main's own argv is
// in the ANSI code page, which cannot hold every path ("C:\Проекты" under
// code page 1252) and which the program's file calls do not take.
std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(runvane::platform::FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace
#endif

int main(int argc, char** argv) {
  runvane::scan_cli::Host host;
#ifdef RUNVANE_LIVE_MACHINE
  std::vector<std::string> arguments = Utf8Arguments();
  std::vector<char*> utf8Argv;
  for (auto& argument : arguments) utf8Argv.push_back(argument.data());
  utf8Argv.push_back(nullptr);
  if (!arguments.empty()) {
    argc = static_cast<int>(arguments.size());
    argv = utf8Argv.data();
  }
  host.liveMachine = [] { return runvane::platform::CreateLiveMachine(); };
  host.liveAnsi = [](const std::string& utf8) { return runvane::desktop::Win32Desktop().ToAnsiCodePage(utf8); };
  host.localNow = [] { return runvane::desktop::Win32Desktop().LocalNow(); };
  host.utcNow = [] { return runvane::desktop::Win32Desktop().UtcNow(); };
  host.binaryStdout = [] { _setmode(_fileno(stdout), _O_BINARY); };  // UTF-8 and LF exactly as on the host
  host.publicAddress = [] {
    runvane::desktop::Win32Desktop d;
    return runvane::netinfo::GetPublicAddress(d, runvane::web::BuiltInAddresses());
  };
#else
  const auto now = [](bool utc) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    if (utc) {
      gmtime_r(&now, &t);
    } else {
      localtime_r(&now, &t);
    }
    return runvane::desktop::DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                                      t.tm_min,         t.tm_sec,     0,         t.tm_wday};
  };
  host.localNow = [now] { return now(false); };
  host.utcNow = [now] { return now(true); };
#endif
#ifdef RUNVANE_OFFLINE_WINDOWS
  host.offlineMachine = runvane::platform::LoadWindowsRoot;
#endif
  return runvane::scan_cli::Run(argc, argv, host);
}
