#include "netinfo/adapter_info.h"

#include <array>
#include <optional>
#include <vector>

#include "common/text.h"

namespace runvane::netinfo {
namespace {

using platform::AdapterConfigRow;
using platform::IpHelperAdapter;

constexpr const char* kUnknown = "Unknown";

struct AdapterFields {
  std::string name;
  std::string mac;
  std::string dhcp;
  std::string ip;
  std::string mask;
  std::string gateway;
  std::string dns1;
  std::string dns2;
};

std::string AdapterText(const AdapterFields& f) {
  return "Adapter: " + f.name + "\r\n\r\nMAC Address: " + f.mac + "\r\n\r\nDHCP Enabled: " + f.dhcp +
         "\r\n\r\nIP Address: " + f.ip + "\r\nSubnet Mask: " + f.mask + "\r\n\r\nGateway: " + f.gateway +
         "\r\n\r\nDNS1: " + f.dns1 + "\r\nDNS2: " + f.dns2;
}

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) {
    if (Contains(text, part)) return true;
  }
  return false;
}

// Element `index` of a WMI array, or "" when the array is null or shorter.
std::string ElementOf(const std::optional<std::vector<std::string>>& array, std::size_t index) {
  if (!array || array->size() <= index) return "";
  return (*array)[index];
}

// "192.168.1.20": four decimal parts of 0..255. "0.0.0.0" is the address a
// disconnected adapter reports, so it counts as none.
bool IsIpv4Address(std::string_view text) {
  int parts = 0;
  int value = -1;  // of the part being read; -1 before its first digit
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '.';
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 255) return false;
    } else if (c == '.' && value >= 0) {
      ++parts;
      value = -1;
    } else {
      return false;
    }
  }
  return parts == 4 && text != "0.0.0.0";
}

// Where a row's first IPv4 address stands in its address list: Windows puts
// it first, Wine after the IPv6 ones ({"fd00::2", "10.0.2.15"}).
std::optional<std::size_t> FirstIpv4Index(const AdapterConfigRow& row) {
  if (!row.ipAddress) return std::nullopt;
  for (std::size_t i = 0; i < row.ipAddress->size(); ++i) {
    if (IsIpv4Address(TrimSpaces((*row.ipAddress)[i]))) return i;
  }
  return std::nullopt;
}

// "192.168.1.1 10.0.0.1" or "8.8.8.8,8.8.4.4": the first server and the
// whole rest after the first separator.
DnsServers SplitServers(const std::string& text) {
  char separator = 0;
  if (Contains(text, ",")) {
    separator = ',';
  } else if (Contains(text, " ")) {
    separator = ' ';
  } else {
    return {TrimSpaces(text), ""};
  }
  const std::size_t at = text.find(separator);
  return {TrimSpaces(std::string_view(text).substr(0, at)), TrimSpaces(std::string_view(text).substr(at + 1))};
}

// A value's data up to its first NUL, whatever its type: the string types
// hold UTF-16, the others are taken as the system's single-byte text.
std::string TextUpToNul(const platform::RegValue& value) {
  const std::uint32_t t = value.type;
  if (t == platform::kRegSz || t == platform::kRegExpandSz || t == platform::kRegLink || t == platform::kRegMultiSz) {
    std::u16string text = Utf16FromLeBytes(value.data);
    text.resize(std::min(text.find(u'\0'), text.size()));
    return Utf16ToUtf8(text);
  }
  std::string bytes(value.data.begin(), value.data.end());
  bytes.resize(std::min(bytes.find('\0'), bytes.size()));
  return Cp1252ToUtf8(bytes);
}

int AdapterScore(const IpHelperAdapter& a, const std::string& lowerDescription) {
  int score = 50;
  switch (a.type) {
    case 6:  // Ethernet
      score = 100;
      break;
    case 71:  // IEEE 802.11 wireless
      score = 90;
      break;
    case 9:  // token ring
      score = 80;
      break;
    case 15:  // FDDI
      score = 70;
      break;
    case 23:  // PPP
      score = 30;
      break;
    case 28:  // SLIP
      score = 20;
      break;
    default:
      break;
  }
  if (a.dhcpEnabled) score += 10;
  if (ContainsAny(lowerDescription, {"intel", "realtek", "broadcom", "atheros", "qualcomm"})) score += 15;
  return score;
}

}  // namespace

std::string CleanAdapterName(std::string_view description) {
  static constexpr std::array<std::string_view, 13> kRemoved = {
      "(R)",  "(TM)", " - Packet Scheduler Miniport", " #1", " #2", " #3", " #4", " #5", " (1)", " (2)", " (3)",
      " (4)", " (5)"};
  std::string name(description);
  for (std::string_view part : kRemoved) name = ReplaceAll(name, part, "");
  return name;
}

bool IsExcludedAdapter(std::string_view description) {
  const std::string d = ToLower(description);
  if (!ContainsAny(d, {"bluetooth", "virtualbox", "virtual", "microsoft loopback", "ms tcp loopback", "isatap",
                       "tunnel", "miniport", "ras sync", "ppp"})) {
    return false;
  }
  const bool wireless = ContainsAny(d, {"wifi", "wireless"});
  if (Contains(d, "bluetooth")) return true;
  if (Contains(d, "virtual") && !wireless) return true;
  if (Contains(d, "miniport") && !wireless) return true;
  if (Contains(d, "virtualbox")) return true;
  if (Contains(d, "loopback")) return true;
  if (ContainsAny(d, {"isatap", "tunnel"})) return true;
  return ContainsAny(d, {"ppp", "ras"});
}

std::string FormatMacAddress(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 6) return "";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < 6; ++i) {
    if (i > 0) text += ':';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

DnsServers GetDnsServersLegacy(const platform::Machine& m) {
  const auto key = m.OpenKey(platform::RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters");
  if (!key) return {};
  const auto servers = [&key](std::string_view name) {
    const auto value = key->QueryValue(name);
    if (!value || value->data.empty()) return DnsServers{};
    return SplitServers(TextUpToNul(*value));
  };
  DnsServers found = servers("DhcpNameServer");
  if (found.dns1.empty()) found = servers("NameServer");
  return found;
}

std::string BuildAdapterInfo(const platform::Machine& m) {
  // No messages run during this walk: it is short, and the box follows.
  const auto rows = m.NetworkAdapters({});
  if (!rows) return kUnknown;
  const AdapterConfigRow* chosen = nullptr;
  std::size_t ipIndex = 0;
  for (const AdapterConfigRow& row : *rows) {
    if (row.description &&
        ContainsAny(ToLower(*row.description), {"vmware", "vmxnet", "virtual", "virtualbox", "microsoft"})) {
      continue;
    }
    // An enabled adapter without an IPv4 address (unplugged, or a virtual
    // one) is passed over like a virtual one: it would hide the adapter the
    // machine actually uses behind "Unknown".
    const auto index = FirstIpv4Index(row);
    if (!index) continue;
    chosen = &row;
    ipIndex = *index;
    break;
  }
  if (chosen == nullptr) return kUnknown;
  AdapterFields f;
  if (chosen->description) f.name = CleanAdapterName(*chosen->description);
  if (chosen->dhcpEnabled) f.dhcp = *chosen->dhcpEnabled ? "Yes" : "No";
  f.ip = ElementOf(chosen->ipAddress, ipIndex);
  if (chosen->macAddress) f.mac = *chosen->macAddress;
  // The mask list runs parallel to the address list.
  f.mask = ElementOf(chosen->ipSubnet, ipIndex);
  f.gateway = ElementOf(chosen->defaultIpGateway, 0);
  f.dns1 = ElementOf(chosen->dnsServerSearchOrder, 0);
  f.dns2 = ElementOf(chosen->dnsServerSearchOrder, 1);
  return AdapterText(f);
}

std::string BuildAdapterInfoLegacy(const platform::Machine& m) {
  const DnsServers dns = GetDnsServersLegacy(m);
  const auto adapters = m.IpHelperAdapterList();
  if (!adapters) return kUnknown;
  AdapterFields f;
  int best = -1;
  for (const IpHelperAdapter& a : *adapters) {
    if (IsExcludedAdapter(a.description)) continue;
    const std::string ip = a.ipAddresses.empty() ? "" : a.ipAddresses[0].ip;
    if (ip.empty() || ip == "0.0.0.0") continue;
    const int score = AdapterScore(a, ToLower(a.description));
    if (score <= best) continue;  // of equal scores the earlier adapter stays
    f.name = CleanAdapterName(a.description);
    // An adapter with a short address shows none, not the address of the
    // adapter chosen before it.
    f.mac = FormatMacAddress(a.address);
    f.dhcp = a.dhcpEnabled ? "Yes" : "No";
    f.ip = ip;
    f.mask = a.ipAddresses[0].mask;
    f.gateway = a.gateways.empty() || a.gateways[0] == "0.0.0.0" ? "" : a.gateways[0];
    best = score;
  }
  if (f.ip.empty() || f.ip == "0.0.0.0") return kUnknown;
  f.dns1 = dns.dns1;
  f.dns2 = dns.dns2;
  return AdapterText(f);
}

std::string BuildNetworkInfo(const platform::Machine& m, bool win2000) {
  return win2000 ? BuildAdapterInfoLegacy(m) : BuildAdapterInfo(m);
}

}  // namespace runvane::netinfo
