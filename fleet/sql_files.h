// The SQL files the program is built with (fleet/sql/, fleet/migrations/),
// by their path under fleet/: "sql/versions.sql".
#pragma once

#include <string_view>
#include <vector>

namespace runvane::fleet {

struct SqlFile {
  std::string_view path;
  std::string_view text;
};

const std::vector<SqlFile>& SqlFiles();

}  // namespace runvane::fleet
