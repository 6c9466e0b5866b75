// The result categories, in window order: one row each with the title shown
// above its list, the word the summary line counts it with and the detector
// that fills it. Everything that walks the lists walks this table; a new
// category is a new row here and a new place in the window layout.
#pragma once

#include <array>
#include <cstddef>

#include "detect/line_sink.h"
#include "platform/machine.h"

namespace runvane {

enum class Category : std::size_t { Net, Vc, Odbc, Legacy };

struct CategoryInfo {
  Category category;
  const char* title;        // "Microsoft .NET Frameworks"
  const char* summaryNoun;  // ".NET Frameworks", as in "Found 7 .NET Frameworks"
  void (*detect)(const platform::Machine& m, detect::LineSink& lines);
};

inline constexpr std::size_t kCategoryCount = 4;

// Indexed by Category; the detectors run in this order.
const std::array<CategoryInfo, kCategoryCount>& Categories();

}  // namespace runvane
