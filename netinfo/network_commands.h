// The Network menu: "Public IP Address" (0), a separator (1), "Network
// Info" (2) and "Network Shares" (3), each answered with an information box
// whose text is read afresh.
#pragma once

#include "commands/command_context.h"
#include "web/web_addresses.h"

namespace runvane::netinfo {

// "Runvane [Public IP Address]", "Runvane [Network Info]" (the IP Helper
// builder on Windows 2000, WMI elsewhere), "Runvane [Network Shares]" (the
// window's messages run after each share). Other indexes do nothing.
void NetworkMenuCommand(CommandContext& c, const web::WebAddresses& addresses, int index);

}  // namespace runvane::netinfo
