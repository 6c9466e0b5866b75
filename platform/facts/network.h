// Facts about the machine's network: the rows of its DHCP adapters from
// WMI, the adapter records of the IP Helper interface (Windows 2000 has no
// WMI adapter class in every edition) and the shares the system offers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/facts/wmi.h"

namespace runvane::platform {

// Win32_NetworkAdapterConfiguration, a row of "WHERE IPEnabled = TRUE AND
// DHCPEnabled = TRUE". Arrays keep the service's order, which Windows
// starts with the IPv4 address and Wine with the IPv6 one.
struct AdapterConfigRow {
  std::optional<std::string> description;  // "Realtek PCIe GbE Family Controller"
  std::optional<bool> dhcpEnabled;
  std::optional<std::vector<std::string>> ipAddress;  // {"192.168.1.20", "fe80::c4e1:2a3b:9d1e:7f01"}
  std::optional<std::string> macAddress;              // "00:1A:2B:3C:4D:5E" as the service writes it
  std::optional<std::vector<std::string>> ipSubnet;   // {"255.255.255.0", "64"}
  std::optional<std::vector<std::string>> defaultIpGateway;
  std::optional<std::vector<std::string>> dnsServerSearchOrder;
};

// One IP_ADAPTER_INFO record of GetAdaptersInfo, in list order.
struct IpHelperAdapter {
  std::string description;            // up to the first NUL of its 132 bytes
  std::vector<std::uint8_t> address;  // AddressLength bytes: 6 for Ethernet
  std::uint32_t type = 0;             // MIB_IF_TYPE_ETHERNET 6, IEEE 802.11 71, PPP 23
  bool dhcpEnabled = false;
  // The IP address list, each entry an address and its mask: "0.0.0.0"
  // for an adapter without an address.
  struct Address {
    std::string ip;
    std::string mask;
  };
  std::vector<Address> ipAddresses;
  std::vector<std::string> gateways;  // "0.0.0.0" when there is none
};
// Empty when GetAdaptersInfo failed (no adapter: ERROR_NO_DATA).
using IpHelperAdapters = std::optional<std::vector<IpHelperAdapter>>;

// One SHARE_INFO_2 record of NetShareEnum, in the order the system gives.
struct ShareRecord {
  std::string name;        // "C$"
  std::uint32_t type = 0;  // STYPE_DISKTREE 0 .. STYPE_IPC 3; bit 31 STYPE_SPECIAL
  std::string path;        // "C:\", empty for IPC$ and printers
};
// Empty when the enumeration was refused (level 2 wants an administrator).
using ShareRecords = std::optional<std::vector<ShareRecord>>;

}  // namespace runvane::platform
