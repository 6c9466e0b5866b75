// The "Network Info" text: which adapter each builder takes (WMI rows and IP
// Helper records as fakes on a snapshot machine), the name clean-up, the
// exclusion rules, the hardware address and the DNS values of the registry.
#include "netinfo/adapter_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/text.h"
#include "platform/snapshot/snapshot_machine.h"

namespace runvane::netinfo {
namespace {

using platform::AdapterConfigRow;
using platform::IpHelperAdapter;
using platform::RegRoot;
using platform::SnapshotMachine;
using Strings = std::vector<std::string>;

// Builds the text a builder is expected to return for one chosen adapter. Each label is followed
// by its value, and sections are split by a blank line ("\r\n\r\n"). The IP address and subnet
// mask, and likewise the two DNS lines, sit on adjacent lines joined by a single "\r\n". Every
// argument goes in verbatim, so an empty string gives a label with nothing after it, as the
// null-property cases expect.
std::string Text(const std::string& name, const std::string& mac, const std::string& dhcp, const std::string& ip,
                 const std::string& mask, const std::string& gateway, const std::string& dns1,
                 const std::string& dns2) {
  return "Adapter: " + name + "\r\n\r\nMAC Address: " + mac + "\r\n\r\nDHCP Enabled: " + dhcp +
         "\r\n\r\nIP Address: " + ip + "\r\nSubnet Mask: " + mask + "\r\n\r\nGateway: " + gateway +
         "\r\n\r\nDNS1: " + dns1 + "\r\nDNS2: " + dns2;
}

// Each case pairs an adapter description with the name expected after clean-up. The removals match
// exact letter case, and the order cases show that one removal can expose text that a later
// removal then takes away.
TEST(CleanAdapterName, RemovesMarksAndSuffixesInTheirOrderWithExactCase) {
  const struct {
    const char* description;
    const char* name;
  } cases[] = {
      {"Intel(R) PRO/1000 MT Network Connection #2", "Intel PRO/1000 MT Network Connection"},
      {"Realtek RTL8139 Family PCI Fast Ethernet NIC - Packet Scheduler Miniport",
       "Realtek RTL8139 Family PCI Fast Ethernet NIC"},
      {"Intel(R) Centrino(R) Advanced-N 6205 (2)", "Intel Centrino Advanced-N 6205"},
      {"Acme(TM) NIC #5 (5)", "Acme NIC"},
      {"Acme(r) NIC(tm)", "Acme(r) NIC(tm)"},  // exact case only
      {"Acme NIC #6", "Acme NIC #6"},
      {"Acme NIC #12", "Acme NIC2"},  // " #1" goes wherever it stands
      // "(R)" goes first, so the suffix it hid is then removed too.
      {"Acme #(R)1 NIC", "Acme NIC"},
      // The scheduler suffix goes first, then the number behind it.
      {"NIC - Packet Scheduler Miniport #2", "NIC"},
      {"", ""},
  };
  // Streaming the description names the failing input, since all cases run inside one test.
  for (const auto& c : cases) EXPECT_EQ(CleanAdapterName(c.description), c.name) << c.description;
}

// Each row is a description and whether it is excluded; the comments in the table mark where the
// order of the rules or an exact spelling decides the outcome.
TEST(IsExcludedAdapter, SkipsVirtualLoopbackTunnelAndDialUpButNotWifi) {
  const struct {
    const char* description;
    bool excluded;
  } cases[] = {
      {"Intel(R) PRO/100 VE Network Connection", false},
      {"Bluetooth Device (Personal Area Network)", true},
      {"Bluetooth Wireless Adapter", true},  // Bluetooth before the Wi-Fi rule
      {"VMware Virtual Ethernet Adapter for VMnet8", true},
      {"Microsoft Virtual WiFi Miniport Adapter", false},
      {"Microsoft Wi-Fi Direct Virtual Adapter", true},  // "wi-fi" is not "wifi"
      {"Virtual Wireless Adapter", false},
      {"WAN Miniport (IP)", true},
      {"Wireless WAN Miniport", false},
      {"VirtualBox Wireless Host-Only Adapter", true},  // VirtualBox whatever it names
      {"MS TCP Loopback interface", true},
      {"Microsoft Loopback Adapter", true},
      {"Microsoft ISATAP Adapter", true},
      {"Teredo Tunneling Pseudo-Interface", true},
      {"WAN (PPP/SLIP) Interface", true},
      {"RAS Sync Adapter", true},
      {"Loopback Tester NIC", false},  // "loopback" alone is in no first test
      {"Realtek PCIe GbE Family Controller", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsExcludedAdapter(c.description), c.excluded) << c.description;
}

// An input shorter than six bytes yields an empty string rather than a partial address, while a
// longer one is cut to its first six. Lower-case input such as 0xb0 still prints as upper-case
// hex.
TEST(FormatMacAddress, SixBytesInUpperCaseHexJoinedByColons) {
  const struct {
    std::vector<std::uint8_t> bytes;
    const char* text;
  } cases[] = {
      {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "00:1A:2B:3C:4D:5E"},
      {{0x0A, 0xb0, 0x00, 0xff, 0x01, 0x10}, "0A:B0:00:FF:01:10"},
      {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0x70}, "00:1A:2B:3C:4D:5E"},  // the first six of eight
      {{0x00, 0x1A, 0x2B, 0x3C, 0x4D}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatMacAddress(c.bytes), c.text) << c.text;
}

// Makes a WMI adapter row that a builder would accept: DHCP on, a fixed MAC, an IPv4 mask followed
// by an IPv6 prefix length ("64"), and by default one gateway and two DNS servers. An empty list
// leaves its optional field unset rather than holding an empty list, which is how the cases model
// a null WMI property.
AdapterConfigRow Row(std::optional<std::string> description, Strings ip, Strings gateway = {"192.168.1.1"},
                     Strings dns = {"192.168.1.1", "8.8.8.8"}) {
  AdapterConfigRow row;
  row.description = std::move(description);
  row.dhcpEnabled = true;
  // With no address given, ipAddress stays unset, so
  // "an_adapter_without_an_address_is_passed_over" exercises the null property, not an empty
  // array.
  if (!ip.empty()) row.ipAddress = ip;
  row.macAddress = "00:1A:2B:3C:4D:5E";
  row.ipSubnet = Strings{"255.255.255.0", "64"};
  if (!gateway.empty()) row.defaultIpGateway = gateway;
  if (!dns.empty()) row.dnsServerSearchOrder = dns;
  return row;
}

// Each case lists rows in the order the query returns them, each with whether it is IP-enabled;
// the expected text is either the one adapter taken or "Unknown". Every row from Row has DHCP on,
// so these cases vary only the order, the exclusions and the address checks.
TEST(BuildAdapterInfo, TakesTheFirstDhcpAdapterThatIsNoVirtualOne) {
  struct Listed {
    AdapterConfigRow row;
    // Defaults to true so most cases give only the row; "only_ip_disabled_adapters" sets it false
    // to show that a disabled row is not taken even with a valid address.
    bool ipEnabled = true;
  };
  const struct {
    const char* name;
    std::vector<Listed> rows;
    std::string text;
  } cases[] = {
      {"vmware_and_hyper_v_before_the_physical_adapter",
       {{Row("VMware Virtual Ethernet Adapter for VMnet1", {"192.168.80.1"})},
        {Row("Hyper-V Virtual Ethernet Adapter", {"172.28.64.1"})},
        {Row("VirtualBox Host-Only Ethernet Adapter", {"192.168.56.1"})},
        {Row("Intel(R) 82574L Gigabit Network Connection #2", {"192.168.1.20", "fe80::1"})}},
       Text("Intel 82574L Gigabit Network Connection", "00:1A:2B:3C:4D:5E", "Yes", "192.168.1.20", "255.255.255.0",
            "192.168.1.1", "192.168.1.1", "8.8.8.8")},
      {"microsoft_in_any_case_and_vmxnet_are_skipped",
       {{Row("MICROSOFT Wi-Fi Direct Virtual Adapter", {"192.168.137.1"})},
        {Row("Microsoft Virtual WiFi Miniport Adapter", {"192.168.173.1"})},
        {Row("vmxnet3 Ethernet Adapter", {"10.0.0.9"})},
        {Row("Qualcomm Atheros AR9485WB-EG Wireless Network Adapter", {"192.168.178.34"})}},
       Text("Qualcomm Atheros AR9485WB-EG Wireless Network Adapter", "00:1A:2B:3C:4D:5E", "Yes", "192.168.178.34",
            "255.255.255.0", "192.168.1.1", "192.168.1.1", "8.8.8.8")},
      {"bluetooth_is_not_skipped_by_this_builder",
       {{Row("Bluetooth Device (Personal Area Network)", {"192.168.44.2"})}},
       Text("Bluetooth Device (Personal Area Network)", "00:1A:2B:3C:4D:5E", "Yes", "192.168.44.2", "255.255.255.0",
            "192.168.1.1", "192.168.1.1", "8.8.8.8")},
      {"several_enabled_adapters_the_first_wins",
       {{Row("Realtek PCIe GbE Family Controller", {"192.168.1.20"})},
        {Row("Intel(R) Wi-Fi 6 AX200 160MHz", {"192.168.1.30"})}},
       Text("Realtek PCIe GbE Family Controller", "00:1A:2B:3C:4D:5E", "Yes", "192.168.1.20", "255.255.255.0",
            "192.168.1.1", "192.168.1.1", "8.8.8.8")},
      {"no_gateway_and_one_dns_server",
       {{Row("Realtek PCIe GbE Family Controller", {"10.1.2.3"}, {}, {"10.1.0.1"})}},
       Text("Realtek PCIe GbE Family Controller", "00:1A:2B:3C:4D:5E", "Yes", "10.1.2.3", "255.255.255.0", "",
            "10.1.0.1", "")},
      {"null_description_is_taken",
       {{Row(std::nullopt, {"10.1.2.3"})}, {Row("Realtek PCIe GbE Family Controller", {"10.1.2.4"})}},
       Text("", "00:1A:2B:3C:4D:5E", "Yes", "10.1.2.3", "255.255.255.0", "192.168.1.1", "192.168.1.1", "8.8.8.8")},
      // An enabled adapter without an IPv4 address is passed over, not shown as "Unknown".
      {"an_adapter_without_an_address_is_passed_over",
       {{Row("Realtek", {})}, {Row("Intel", {"10.1.2.4"})}},
       Text("Intel", "00:1A:2B:3C:4D:5E", "Yes", "10.1.2.4", "255.255.255.0", "192.168.1.1", "192.168.1.1", "8.8.8.8")},
      {"an_unplugged_adapter_at_0.0.0.0_and_one_with_only_ipv6_are_passed_over",
       {{Row("Realtek USB GbE Family Controller", {"0.0.0.0"})},
        {Row("Intel(R) Ethernet Connection I219-V", {"fe80::1"})},
        {Row("Intel(R) Wi-Fi 6 AX200 160MHz", {"192.168.1.30", "fe80::2"})}},
       Text("Intel Wi-Fi 6 AX200 160MHz", "00:1A:2B:3C:4D:5E", "Yes", "192.168.1.30", "255.255.255.0", "192.168.1.1",
            "192.168.1.1", "8.8.8.8")},
      {"a_blank_or_malformed_address_is_none",
       {{Row("Realtek", {"  "})}, {Row("Intel", {"10.1.2"})}, {Row("Broadcom", {"10.1.2.256"})}},
       "Unknown"},
      {"only_virtual_adapters", {{Row("Hyper-V Virtual Ethernet Adapter", {"172.28.64.1"})}}, "Unknown"},
      {"only_ip_disabled_adapters", {{Row("Realtek", {"10.1.2.3"}), false}}, "Unknown"},
      {"no_row", {}, "Unknown"},
  };
  for (const auto& c : cases) {
    // A fresh machine per case keeps the rows of one case out of the next.
    SnapshotMachine m;
    for (const Listed& listed : c.rows) m.AddNetworkAdapter(listed.row, listed.ipEnabled);
    // A disabled row makes the query succeed with nothing enabled. A machine with no adapter added
    // at all makes the query fail instead (see RefusedWmiShowsUnknownNotAnEmptyBox), so "no_row"
    // covers the other path to "Unknown".
    if (c.rows.empty()) m.AddNetworkAdapter(Row("Ignored", {"10.0.0.1"}), false);  // the query ran, no row
    EXPECT_EQ(BuildAdapterInfo(m), c.text) << c.name;
  }
}

// Wine lists the IPv6 addresses first: the first IPv4 address is shown, with
// the mask at the same place in the mask list.
TEST(BuildAdapterInfo, TheFirstIpv4AddressWithItsMaskWhereverItStands) {
  SnapshotMachine m;
  // This adapter has no address at all and must be passed over for the next one.
  m.AddNetworkAdapter(Row("lo", {}), true);
  AdapterConfigRow row = Row("eth0", {"fd00::2", "fe80::a00:27ff:fe4e:66a1", "10.0.2.15", "10.0.2.16"});
  row.ipSubnet = Strings{"64", "64", "255.255.255.0", "255.255.0.0"};
  m.AddNetworkAdapter(row, true);
  EXPECT_EQ(BuildAdapterInfo(m), Text("eth0", "00:1A:2B:3C:4D:5E", "Yes", "10.0.2.15", "255.255.255.0", "192.168.1.1",
                                      "192.168.1.1", "8.8.8.8"));
}

// Turning DHCP off on an otherwise valid, IP-enabled adapter is enough to make the result
// "Unknown".
TEST(BuildAdapterInfo, AStaticAdapterIsNeverShown) {
  SnapshotMachine m;
  AdapterConfigRow row = Row("Realtek PCIe GbE Family Controller", {"192.168.1.20"});
  row.dhcpEnabled = false;
  m.AddNetworkAdapter(row, true);
  EXPECT_EQ(BuildAdapterInfo(m), "Unknown");
}

TEST(BuildAdapterInfo, RefusedWmiShowsUnknownNotAnEmptyBox) {
  const SnapshotMachine m;  // no row at all: the query fails
  // Asserting the failed query first ensures the expectation below checks the failure path, not an
  // empty list of rows.
  ASSERT_EQ(m.NetworkAdapters({}), std::nullopt);
  EXPECT_EQ(BuildAdapterInfo(m), "Unknown");
}

// The row is built by hand so that macAddress, ipSubnet, defaultIpGateway and dnsServerSearchOrder
// stay unset. Each of those lines is then empty after its label, while the adapter itself is still
// taken.
TEST(BuildAdapterInfo, NullPropertiesLeaveTheirLinesEmpty) {
  SnapshotMachine m;
  AdapterConfigRow row;
  row.description = "Realtek";
  row.dhcpEnabled = true;
  row.ipAddress = Strings{"10.1.2.3"};
  m.AddNetworkAdapter(row, true);
  EXPECT_EQ(BuildAdapterInfo(m), Text("Realtek", "", "Yes", "10.1.2.3", "", "", "", ""));
}

// Makes an IP Helper record with one address and mask, one gateway and, by default, a six-byte
// MAC. The type is the interface type number that the case names rank: ethernet, wireless, token
// ring, PPP and others.
IpHelperAdapter Record(std::string description, std::uint32_t type, bool dhcp, std::string ip,
                       std::string gateway = "192.168.0.1",
                       std::vector<std::uint8_t> mac = {0x00, 0x02, 0xB3, 0x4F, 0x1A, 0xC7}) {
  IpHelperAdapter a;
  a.description = std::move(description);
  a.address = std::move(mac);
  a.type = type;
  a.dhcpEnabled = dhcp;
  a.ipAddresses = {{std::move(ip), "255.255.255.0"}};
  a.gateways = {std::move(gateway)};
  return a;
}

TEST(BuildAdapterInfoLegacy, TakesTheBestScoredAdapterWithAnAddress) {
  const std::vector<std::uint8_t> otherMac = {0x00, 0x04, 0x75, 0xC1, 0x9A, 0x3E};
  const struct {
    const char* name;
    std::vector<IpHelperAdapter> records;
    std::string text;
  } cases[] = {
      {"static_intel_115_beats_dhcp_3com_110",
       {Record("3Com EtherLink XL", 6, true, "10.0.0.5", "10.0.0.1", otherMac),
        Record("Intel(R) PRO/100 VE Network Connection", 6, false, "192.168.0.12")},
       Text("Intel PRO/100 VE Network Connection", "00:02:B3:4F:1A:C7", "No", "192.168.0.12", "255.255.255.0",
            "192.168.0.1", "192.168.0.1", "194.25.2.129")},
      {"equal_scores_keep_the_first",
       {Record("3Com EtherLink XL", 6, true, "10.0.0.5", "10.0.0.1", otherMac),
        Record("SMC EtherPower II", 6, true, "10.0.0.6")},
       Text("3Com EtherLink XL", "00:04:75:C1:9A:3E", "Yes", "10.0.0.5", "255.255.255.0", "10.0.0.1", "192.168.0.1",
            "194.25.2.129")},
      {"ethernet_beats_wireless_beats_token_ring",
       {Record("Madge Token Ring", 9, true, "10.0.0.7"), Record("Orinoco PC Card", 71, false, "10.0.0.8"),
        Record("SMC EtherPower II", 6, false, "10.0.0.9")},
       Text("SMC EtherPower II", "00:02:B3:4F:1A:C7", "No", "10.0.0.9", "255.255.255.0", "192.168.0.1", "192.168.0.1",
            "194.25.2.129")},
      {"an_unknown_type_scores_50_above_ppp",
       {Record("Dial-up modem", 23, true, "10.0.0.7"), Record("ATM LAN Emulation", 37, false, "10.0.0.8")},
       Text("ATM LAN Emulation", "00:02:B3:4F:1A:C7", "No", "10.0.0.8", "255.255.255.0", "192.168.0.1", "192.168.0.1",
            "194.25.2.129")},
      {"zero_address_and_bluetooth_are_skipped_virtual_wifi_is_not",
       {Record("Intel(R) PRO/100 VE Network Connection", 6, true, "0.0.0.0"),
        Record("Bluetooth LAN Access Server", 6, true, "10.0.0.2"),
        Record("Microsoft Virtual WiFi Miniport Adapter", 71, true, "192.168.173.1", "0.0.0.0")},
       Text("Microsoft Virtual WiFi Miniport Adapter", "00:02:B3:4F:1A:C7", "Yes", "192.168.173.1", "255.255.255.0", "",
            "192.168.0.1", "194.25.2.129")},
      {"a_short_address_shows_no_mac_not_the_previous_one",
       {Record("SLIP line", 28, false, "10.0.0.3"), Record("Realtek RTL8029", 6, false, "10.0.0.4", "0.0.0.0", {1})},
       Text("Realtek RTL8029", "", "No", "10.0.0.4", "255.255.255.0", "", "192.168.0.1", "194.25.2.129")},
      {"no_adapter_with_an_address",
       {Record("Intel(R) PRO/100", 6, true, "0.0.0.0"), Record("WAN (PPP/SLIP) Interface", 23, false, "10.64.1.2")},
       "Unknown"},
  };
  for (const auto& c : cases) {
    SnapshotMachine m;
    m.Registry().SetValue(RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters", "NameServer",
                          {platform::kRegSz, Utf16ToLeBytes(u"192.168.0.1,194.25.2.129")});
    for (const IpHelperAdapter& a : c.records) m.AddIpHelperAdapter(a);
    EXPECT_EQ(BuildAdapterInfoLegacy(m), c.text) << c.name;
  }
}

TEST(BuildAdapterInfoLegacy, TheFirstOfSeveralAddressesAndGatewaysIsShown) {
  SnapshotMachine m;
  // Record supplies the first address and gateway; the second of each is pushed after it and must
  // not appear. This machine has no NameServer value, so both DNS lines are empty.
  IpHelperAdapter a = Record("Intel(R) PRO/100", 6, false, "192.168.0.12");
  a.ipAddresses.push_back({"192.168.0.13", "255.255.0.0"});
  a.gateways.push_back("192.168.0.254");
  m.AddIpHelperAdapter(a);
  EXPECT_EQ(BuildAdapterInfoLegacy(m),
            Text("Intel PRO/100", "00:02:B3:4F:1A:C7", "No", "192.168.0.12", "255.255.255.0", "192.168.0.1", "", ""));
}

TEST(BuildAdapterInfoLegacy, FailedAdapterListGivesUnknown) {
  const SnapshotMachine m;
  // A machine with no IP Helper record added yields "Unknown".
  EXPECT_EQ(BuildAdapterInfoLegacy(m), "Unknown");
}

TEST(GetDnsServersLegacy, DhcpServersFirstThenTheStaticOnesSplitAtCommaOrBlank) {
  // Turns UTF-16 text into the little-endian bytes of a REG_SZ value, as the registry stores it.
  const auto sz = [](std::u16string_view text) { return platform::RegValue{platform::kRegSz, Utf16ToLeBytes(text)}; };
  using Values = std::vector<std::pair<std::string, platform::RegValue>>;
  const struct {
    const char* name;
    Values values;
    const char* dns1;
    const char* dns2;
  } cases[] = {
      {"dhcp_blank_separated", {{"DhcpNameServer", sz(u"192.168.1.1 10.0.0.1")}}, "192.168.1.1", "10.0.0.1"},
      {"static_comma_separated",
       {{"DhcpNameServer", sz(u"")}, {"NameServer", sz(u"8.8.8.8,8.8.4.4")}},
       "8.8.8.8",
       "8.8.4.4"},
      {"dhcp_wins_over_static",
       {{"DhcpNameServer", sz(u"10.0.0.1")}, {"NameServer", sz(u"8.8.8.8,8.8.4.4")}},
       "10.0.0.1",
       ""},
      {"the_rest_after_the_first_separator",
       {{"NameServer", sz(u" 1.1.1.1 , 8.8.8.8,9.9.9.9 ")}},
       "1.1.1.1",
       "8.8.8.8,9.9.9.9"},
      {"comma_wins_over_blank", {{"NameServer", sz(u"1.1.1.1 x,8.8.8.8")}}, "1.1.1.1 x", "8.8.8.8"},
      {"text_ends_at_its_first_nul", {{"NameServer", sz(std::u16string(u"1.1.1.1\0 8.8.8.8", 16))}}, "1.1.1.1", ""},
      {"a_binary_value_read_as_bytes",
       {{"NameServer", {platform::kRegBinary, {'9', '.', '9', '.', '9', '.', '9', ',', '1', 0, '2'}}}},
       "9.9.9.9",
       "1"},
      {"blank_dhcp_value_falls_back", {{"DhcpNameServer", sz(u"   ")}, {"NameServer", sz(u"8.8.8.8")}}, "8.8.8.8", ""},
      {"no_values", {{"Hostname", sz(u"W2KPRO-LAB")}}, "", ""},
  };
  const std::string key = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
  for (const auto& c : cases) {
    SnapshotMachine m;
    for (const auto& [name, value] : c.values) m.Registry().SetValue(RegRoot::LocalMachine, key, name, value);
    const DnsServers dns = GetDnsServersLegacy(m);
    EXPECT_EQ(dns.dns1, c.dns1) << c.name;
    EXPECT_EQ(dns.dns2, c.dns2) << c.name;
  }
  // Without the Tcpip key at all, nothing can be read and DNS1 is empty.
  const SnapshotMachine noKey;
  EXPECT_EQ(GetDnsServersLegacy(noKey).dns1, "");
}

// The machine holds both a WMI row and an IP Helper record naming different adapters, so each
// equality holds only if the flag picks the matching builder. The prefix checks confirm that the
// two texts really differ.
TEST(BuildNetworkInfo, Windows2000TakesTheIpHelperListOthersWmi) {
  SnapshotMachine m;
  m.AddNetworkAdapter(Row("Realtek PCIe GbE Family Controller", {"192.168.1.20"}), true);
  m.AddIpHelperAdapter(Record("Intel(R) PRO/100", 6, false, "192.168.0.12"));
  EXPECT_EQ(BuildNetworkInfo(m, false), BuildAdapterInfo(m));
  // rfind from position 0 can match only at the start, so this checks that the output begins with
  // the adapter line.
  EXPECT_EQ(BuildNetworkInfo(m, false).rfind("Adapter: Realtek PCIe GbE Family Controller\r\n", 0), 0u);
  EXPECT_EQ(BuildNetworkInfo(m, true), BuildAdapterInfoLegacy(m));
  EXPECT_EQ(BuildNetworkInfo(m, true).rfind("Adapter: Intel PRO/100\r\n", 0), 0u);
}

}  // namespace
}  // namespace runvane::netinfo
