/*
 * Holds the single category table as a function-local static, built on the first call and returned
 * by reference, with rows in Category enum order.
 */
#include "scan/categories.h"

#include "detect/detectors.h"

namespace runvane {

const std::array<CategoryInfo, kCategoryCount>& Categories() {
  static const std::array<CategoryInfo, kCategoryCount> table = {{
      {Category::Net, "Microsoft .NET Frameworks", ".NET Frameworks", detect::DetectDotNet},
      {Category::Vc, "Microsoft VC++ Redistributables", "VC++ Redistributables", detect::DetectVcRuntimes},
      {Category::Odbc, "ODBC Drivers/Connectors", "ODBC Drivers", detect::DetectOdbcDrivers},
      {Category::Legacy, "Legacy Software and Components", "Legacy components", detect::DetectLegacy},
  }};
  return table;
}

}  // namespace runvane
