// ODBC drivers from the ODBC installer's driver lists and ODBC connectors
// from the uninstall entries, for the ODBC list. Every line ends with an
// architecture mark.
#pragma once

#include <string>
#include <string_view>

#include "detect/detectors.h"

namespace runvane::detect {

inline constexpr std::string_view kOdbcDriverList = "SOFTWARE\\ODBC\\ODBCINST.INI\\ODBC Drivers";
inline constexpr std::string_view kOdbcDriverList32 = "SOFTWARE\\WOW6432Node\\ODBC\\ODBCINST.INI\\ODBC Drivers";

// True for the localised names of the built-in desktop-database drivers
// ("Microsoft Access-Treiber (*.mdb)"), which repeat the English ones.
bool IsLocalisedOdbcName(std::string_view name);

// A driver list name without its file-mask suffix:
// "Microsoft Access Driver (*.mdb, *.accdb)" -> "Microsoft Access Driver".
std::string CleanOdbcDriverName(std::string_view name);

// The clean-up of a selected uninstall name, or the empty text when the name
// does not mention ODBC or is a localised one.
std::string OdbcUninstallName(std::string_view displayName);

// " (x64)" or " (x86)" for lines from a key path: the 32-bit view on 64-bit
// Windows, and everything on 32-bit Windows, is x86.
std::string OdbcArchMark(bool wow64, std::string_view keyPath);

}  // namespace runvane::detect
