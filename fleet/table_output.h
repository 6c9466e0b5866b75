// Answers printed: an aligned text table, CSV with a header row, or JSON
// (an array of objects with the columns as keys; NULL as null, numeric
// columns as numbers).
#pragma once

#include <string>

#include "fleet/database.h"

namespace runvane::fleet {

enum class OutputFormat { Text, Csv, Json };

std::string FormatRows(const Rows& rows, OutputFormat format);

}  // namespace runvane::fleet
