// The "Network Info" text: the addressing of the one adapter taken for the
// machine's main connection, from WMI (Windows XP and later) or from the IP
// Helper adapter list with the DNS servers of the TCP/IP parameters
// (Windows 2000). Both give the same lines:
//
//   Adapter: Realtek PCIe GbE Family Controller
//
//   MAC Address: 00:1A:2B:3C:4D:5E
//
//   DHCP Enabled: Yes
//
//   IP Address: 192.168.1.20
//   Subnet Mask: 255.255.255.0
//
//   Gateway: 192.168.1.1
//
//   DNS1: 192.168.1.1
//   DNS2:
//
// or the single word "Unknown" when no adapter with an address was found.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace runvane::netinfo {

// Without trademark marks and instance suffixes, removed in a fixed order
// with exact case: "Intel(R) PRO/1000 MT Network Connection #2" gives
// "Intel PRO/1000 MT Network Connection".
std::string CleanAdapterName(std::string_view description);

// True when the legacy builder skips an adapter of this description:
// Bluetooth, loopback, tunnels, dial-up, virtual and miniport adapters
// (but not those that name Wi-Fi: "Microsoft Virtual WiFi Miniport Adapter").
bool IsExcludedAdapter(std::string_view description);

// The first six bytes as "00:1A:2B:3C:4D:5E"; fewer than six give "".
std::string FormatMacAddress(std::span<const std::uint8_t> bytes);

struct DnsServers {
  std::string dns1;  // "192.168.1.1"
  std::string dns2;  // the rest after the first separator: "10.0.0.1"
};
// DhcpNameServer, else NameServer, of the key
// HKLM\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters; both empty
// when neither holds a server.
DnsServers GetDnsServersLegacy(const platform::Machine& m);

// From the WMI rows of the IP-enabled DHCP adapters: the first row whose
// description names no virtual adapter and that has an IPv4 address, with
// that first IPv4 address and the mask at the same place in its list.
// "Unknown" also when WMI refused the query: the box never stays empty.
std::string BuildAdapterInfo(const platform::Machine& m);

// From the IP Helper list: the best-scored adapter with an address.
std::string BuildAdapterInfoLegacy(const platform::Machine& m);

// BuildAdapterInfoLegacy on Windows 2000, BuildAdapterInfo elsewhere.
std::string BuildNetworkInfo(const platform::Machine& m, bool win2000);

}  // namespace runvane::netinfo
