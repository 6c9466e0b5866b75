// The operating-system text of the "OS Info" box and the reports:
//
//   Name: Windows 10 Pro
//   Edition: Professional
//   Build: 10.0.19045
//   Service Pack: None
//
//   Architecture: 64-bit (x64)
//   ...
//   Uptime: 0 Day, 1 Hour, 2 Minutes, 5 Seconds
//
// Lines end in CR LF, groups are parted by an empty line, the last line has
// no line break. Each value is read afresh from the machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace runvane::sysinfo {

using platform::Machine;
using platform::VersionExInfo;

std::string BuildOsInfo(const Machine& m);

// The values, one per line.
std::string GetOsProductName(const Machine& m);
std::string GetOsEdition(const Machine& m);
std::string GetServicePackText(const Machine& m);
std::string GetInstallDateText(const Machine& m);
bool IsVirtualMachine(const Machine& m);
std::string GetLastBootText(const Machine& m);
std::string GetUptimeText(const Machine& m);

// The rules behind them, as plain functions.

// "Windows 10 Pro" on build 22631 -> "Windows 11 Pro"; "Windows 10
// Enterprise LTSC 2021" -> "Windows 10 Enterprise LTSC"; "Microsoft Windows
// XP" -> "Windows XP"; an empty name -> "Unknown".
std::string ProductNameText(std::string_view productName, std::uint32_t build);
// Windows 2000, XP and Server 2003 by their suite bits and product type;
// later ones by "EditionID", else by words of "ProductName".
std::string EditionText(const VersionExInfo& version, std::string_view editionId, std::string_view productName);
// "Service Pack 3" -> "SP3"; fewer than three characters -> "None".
std::string ServicePackText(std::string_view csdVersion);
// 3725 -> "0 Day, 1 Hour, 2 Minutes, 5 Seconds"; 0 or below -> "Unknown".
std::string FormatUptime(std::int64_t seconds);

}  // namespace runvane::sysinfo
