// The WMI rows the hardware text reads, from the live service.
#include "platform/win/fact_readers_win.h"
#include "platform/win/wmi_query_win.h"

namespace runvane::platform {

WmiRows<BaseBoardRow> ReadBaseBoards(const WmiItemHook& afterEachItem) {
  std::vector<BaseBoardRow> rows;
  // WmiQuery calls the lambda once per returned object and passes the hook on. A failed query
  // drops any rows gathered, so nullopt means failure and an empty list means no rows.
  const bool ok = WmiQuery(
      L"SELECT Manufacturer, Product FROM Win32_BaseBoard",
      [&](IWbemClassObject& item) {
        rows.push_back({WmiText(item, L"Manufacturer"), WmiText(item, L"Product")});
      },
      afterEachItem);
  if (!ok) return std::nullopt;
  return rows;
}

WmiRows<EnclosureRow> ReadEnclosures(const WmiItemHook& afterEachItem) {
  std::vector<EnclosureRow> rows;
  const bool ok = WmiQuery(
      L"SELECT ChassisTypes FROM Win32_SystemEnclosure",
      [&](IWbemClassObject& item) { rows.push_back({WmiNumbers(item, L"ChassisTypes")}); }, afterEachItem);
  if (!ok) return std::nullopt;
  return rows;
}

}  // namespace runvane::platform
