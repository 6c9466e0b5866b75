// The web service's data: the latest version it announces and the page
// behind each help link, read from a small text file at start.
//
//   # comments and blank lines are skipped
//   version = 2.5.1
//   odbc 2 https://learn.microsoft.com/sql/connect/odbc/download-odbc-driver-for-sql-server
//
// One "version = X.Y.Z" line (digit, dot, digit, dot, digit: the program
// takes exactly five characters), then one line per link: the section name,
// the item's index in its submenu and the page's address, separated by blanks.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace runvane::service {

struct ServiceConfig {
  std::string version;
  std::map<std::pair<std::string, int>, std::string> pages;  // (section, index) -> address
};

struct ConfigResult {
  bool ok = false;
  ServiceConfig config;
  std::string error;  // "pages.conf:7: ..." when not ok
};

// A link index as written in the file and in the query: plain decimal
// digits, no sign, within int ("7", "007"; not "", "-1", "2x", "+3").
bool ParseIndex(std::string_view text, int& index);

// `name` only labels errors, so the text can come from anywhere.
ConfigResult ParseConfig(std::string_view text, const std::string& name);

// Reads and parses the file; a file that cannot be read is an error too.
ConfigResult LoadConfig(const std::string& path);

}  // namespace runvane::service
