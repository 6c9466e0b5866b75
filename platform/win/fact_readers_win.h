// The live machine's fact families, one reader each (fact_*_win.cpp). Each
// asks Windows afresh and leaves a field empty where its call fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/facts/hardware.h"
#include "platform/facts/network.h"
#include "platform/facts/os_info.h"
#include "platform/facts/session.h"
#include "platform/facts/wmi.h"

namespace runvane::platform {

SessionFacts ReadSessionFacts();  // fact_session_win.cpp

HardwareFacts ReadHardwareFacts();                                              // fact_hardware_win.cpp
std::optional<std::uint64_t> MeasureCompressedFileSize(std::string_view path);  // fact_hardware_win.cpp

OsFacts ReadOsFacts();          // fact_os_win.cpp
LocaleFacts ReadLocaleFacts();  // fact_os_win.cpp
ClockFacts ReadClockFacts();    // fact_os_win.cpp

WmiRows<BaseBoardRow> ReadBaseBoards(const WmiItemHook& afterEachItem);  // fact_wmi_win.cpp
WmiRows<EnclosureRow> ReadEnclosures(const WmiItemHook& afterEachItem);  // fact_wmi_win.cpp

WmiRows<AdapterConfigRow> ReadNetworkAdapters(const WmiItemHook& afterEachItem);  // fact_network_win.cpp
IpHelperAdapters ReadIpHelperAdapters();                                          // fact_network_win.cpp
ShareRecords ReadShares(const WmiItemHook& afterEachShare);                       // fact_network_win.cpp

}  // namespace runvane::platform
