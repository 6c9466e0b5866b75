// A fixed report model for the golden files and the read-back checks: the
// clock, the session and both information texts are given, not read.
#pragma once

#include "reports/report_model.h"

namespace runvane::reports {

// A hardware text as the builder returns it: groups split by an empty line,
// no line break at the end; a value with colons (a time of day).
inline constexpr const char* kFixtureHardware =
    "MB Vendor: ASUSTeK COMPUTER INC.\r\nMB Model: PRIME B450M-A\r\n\r\nBIOS Date: 07/11/2023\r\n\r\n"
    "CHASSIS: Desktop\r\n\r\nCPU Name: AMD Ryzen 5 3600 6-Core Processor\r\nCPU Count: 12\r\n"
    "CPU Speed: 3.59 GHz\r\n\r\nGPU Name: NVIDIA GeForce GTX 1660 SUPER\r\n\r\nRAM Total: 16 GB\r\n\r\n"
    "PAGE File: 2.38 GB\r\n\r\nPOWER Mode: AC";

inline constexpr const char* kFixtureOs =
    "Name: Windows 10 Pro\r\nEdition: Professional\r\nBuild: 10.0.19045\r\nService Pack: None\r\n\r\n"
    "Architecture: 64-bit (x64)\r\n\r\nInstalled on: 03/14/2021 09:26:53\r\n\r\nVirtual Machine: No\r\n\r\n"
    "Last boot: 12/13/2026 08:02:11\r\n\r\nUptime: 2 hours, 28 minutes";

// Lists with the shapes the writers treat differently: many lines, one
// line (a count of 1), an empty list (its fallback line), and items with a
// comma, quotes, a backslash, an ampersand and a Western accent.
inline ReportModel FixtureModel() {
  ReportModel m;
  m.version = "2.5.0";
  m.generated = "12/13/2026 10:30:15";
  m.generatedUtc = "2026-12-13T09:30:15Z";
  m.computer = "DESKTOP-4F2K9QP";
  m.user = "Dana";
  m.privileges = "Admin mode";
  m.info = {kFixtureHardware, kFixtureOs};
  m.items[static_cast<std::size_t>(Category::Net)] = {".NET Framework 3.5 SP1", ".NET Framework 4.8",
                                                      ".NET Runtime 8.0.1 (x64)"};
  m.items[static_cast<std::size_t>(Category::Vc)] = {"Visual C++ 2015-2022 (x64)"};
  m.items[static_cast<std::size_t>(Category::Legacy)] = {
      "Java 8 Update 391", "Microsoft Access Driver (*.mdb, *.accdb)", "Q\"uoted\" Codec Pack",
      "C:\\Program Files\\OpenAL", "Tom & Jerry's Runtime \xC3\xA9" /* é */};
  return m;
}

}  // namespace runvane::reports
