// The web service's data: the latest version it announces, the page
// behind each help link and its limits, read from a small text file at start.
//
//   # comments and blank lines are skipped
//   version = 2.5.1
//   header_timeout = 10
//   odbc 2 https://learn.microsoft.com/sql/connect/odbc/download-odbc-driver-for-sql-server
//
// One "version = X.Y.Z" line (digit, dot, digit, dot, digit: the program
// takes exactly five characters), any of the limits' "KEY = VALUE" lines
// (service/service_limits.h), then one line per link: the section name, the
// item's index in its submenu and the page's address, separated by blanks.
// The file is UTF-8, with or without a byte-order mark; a line other than a
// comment holds no control character but the tab.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "service/service_limits.h"

namespace runvane::service {

struct ServiceConfig {
  std::string version;
  std::map<std::pair<std::string, int>, std::string> pages;  // (section, index) -> address
  ServiceLimits limits;
};

struct ConfigResult {
  bool ok = false;
  ServiceConfig config;
  std::string error;  // "pages.conf:7: ..." when not ok
};

// The largest configuration file read: a hundred times the bundled one.
inline constexpr std::size_t kMaxConfigBytes = 1 << 20;

// A link index as written in the file and in the query: plain decimal
// digits, no sign, within int ("7", "007"; not "", "-1", "2x", "+3").
bool ParseIndex(std::string_view text, int& index);

// `name` only labels errors, so the text can come from anywhere.
ConfigResult ParseConfig(std::string_view text, const std::string& name);

// Reads and parses the file. A file that cannot be opened, one that is not
// a regular file (a FIFO, a device, a folder) and one larger than
// kMaxConfigBytes are errors, found before anything is read.
ConfigResult LoadConfig(const std::string& path);

}  // namespace runvane::service
