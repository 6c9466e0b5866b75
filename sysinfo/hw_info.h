// The hardware text of the "HW Info" box and the reports:
//
//   MB Vendor: ASUS
//   MB Model: PRIME B450M-A
//
//   BIOS Date: 05/24/2019
//   ...
//   POWER Mode: AC (Plugged In)
//
// Lines end in CR LF, groups are parted by an empty line, the last line has
// no line break. Each value is read afresh from the machine; what cannot be
// told reads "Unknown".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace runvane::sysinfo {

using platform::Machine;
using platform::WmiItemHook;

// The whole text, values in line order. `afterEachItem` runs after each WMI
// row the board and chassis values read (the window's message pump).
std::string BuildHwInfo(const Machine& m, const WmiItemHook& afterEachItem = {});

// The values, one per line. The board values ask WMI only when the registry
// has no usable value (more than two characters); the chassis always asks.
std::string GetBoardVendor(const Machine& m, const WmiItemHook& afterEachItem = {});
std::string GetBoardModel(const Machine& m, const WmiItemHook& afterEachItem = {});
std::string GetBiosDate(const Machine& m);
std::string GetChassisType(const Machine& m, const WmiItemHook& afterEachItem = {});
std::string GetCpuName(const Machine& m);
std::string GetCpuCount(const Machine& m);
std::string GetCpuSpeed(const Machine& m);
std::string GetGpuName(const Machine& m);
std::string GetRamTotal(const Machine& m);
std::string GetPageFileInfo(const Machine& m);
std::string GetPowerSource(const Machine& m);

// The rules behind them, as plain functions.

// A board maker by the vendor table, else as written with blanks squeezed:
// "ASUSTeK COMPUTER INC." -> "ASUS"; "HP" (two characters) -> "Unknown".
std::string BoardVendorText(std::string_view maker);
// "X570 Reference Platform" -> "X570"; "AB" -> "Unknown".
std::string BoardModelText(std::string_view model);
// A firmware date, month first ("05/24/19", "05/24/2019") or "20190524",
// as MM/DD/YYYY with the locale's date separator; else "Unknown".
std::string BiosDateText(std::string_view date, std::string_view dateSeparator);
// SMBIOS enclosure code to text: 3 -> "Desktop", 10 -> "Laptop". Codes
// above 0xFFFF keep their low 16 bits: Wine's 0x010E0002 is 2.
std::string ChassisText(std::int64_t code);
// "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz" -> "Intel i7-8700".
std::string CleanCpuName(std::string_view name);
// "~MHz" to text: 800 -> "800 MHz", 3600 -> "3.60 GHz" ("3,60 GHz" in
// Germany), 0 or below -> "Unknown".
std::string CpuSpeedText(std::int32_t mhz, std::string_view decimalSeparator);
// GetSystemPowerStatus' AC line status: 1 -> "AC (Plugged In)".
std::string PowerSourceText(std::optional<std::uint8_t> acLineStatus);

}  // namespace runvane::sysinfo
