// WMI through its COM interface: a WQL query in root\cimv2 of the local
// machine, and the properties of its result objects as plain values.
//
//   WmiQuery(L"SELECT ChassisTypes FROM Win32_SystemEnclosure",
//            [&](IWbemClassObject& item) { codes = WmiNumbers(item, L"ChassisTypes"); }, {});
#pragma once

#include <windows.h>
// After windows.h: wbemidl.h needs its types.
#include <wbemidl.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/facts/wmi.h"

namespace runvane::platform {

// Runs the query and hands each result object to `eachItem`, then runs
// `afterEachItem` (may be empty). False when COM, the service or the query
// failed, also after some objects were handed over.
bool WmiQuery(const wchar_t* wql, const std::function<void(IWbemClassObject&)>& eachItem,
              const WmiItemHook& afterEachItem);

// A string property; empty when null, missing or not a string.
std::optional<std::string> WmiText(IWbemClassObject& item, const wchar_t* name);

// A boolean property; empty when null, missing or not a boolean.
std::optional<bool> WmiBool(IWbemClassObject& item, const wchar_t* name);

// An array of strings ("IPAddress": {"192.168.1.20", "fe80::1"}); empty
// when null, missing or not such an array. A null element reads as "".
std::optional<std::vector<std::string>> WmiTexts(IWbemClassObject& item, const wchar_t* name);

// An array of whole numbers (uint16[] arrives as 32-bit elements), each
// element's bits as they arrive; empty when null, missing or not such an
// array.
std::optional<std::vector<std::uint32_t>> WmiNumbers(IWbemClassObject& item, const wchar_t* name);

}  // namespace runvane::platform
