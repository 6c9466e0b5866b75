// The "Network Shares" text: one line per share the machine offers, in the
// order the system gives them, each ending with CR LF:
//
//   • C$ {Admin} [C:\]
//   • IPC$ {Admin} [Unknown]
//   • Public {Disk} [C:\Users\Public]
//
// or "No Shared resources found!" when there is none or the enumeration was
// refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace runvane::netinfo {

// "Disk", "Printer", "CommDev", "Ipc"; "Admin" for any type with bit 31
// (the special shares C$, ADMIN$, IPC$); "Undefined" for the rest.
std::string ShareTypeText(std::uint32_t type);

// Every control character (U+0000..U+001F, U+007F..U+009F) as a blank, so
// that a share named "Tab\tShare" or "Line\r\nBreak" keeps its one line.
std::string BlankControlCharacters(std::string_view text);

// `afterEachShare` (may be empty) runs after each record: the window lets
// its pending messages run there.
std::string BuildShareList(const platform::Machine& m, const platform::WmiItemHook& afterEachShare = {});

}  // namespace runvane::netinfo
