// The live machine's network facts under Wine: the IP Helper records held
// against what GetAdaptersAddresses says of the same adapters, WMI's DHCP
// rows, and the share enumeration Wine refuses (it answers 50).
#include <winsock2.h>
// After winsock2.h: these need its types.
#include <gtest/gtest.h>
#include <iphlpapi.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <vector>

#include "live_fixture.h"
#include "netinfo/adapter_info.h"
#include "netinfo/share_list.h"
#include "platform/win/live_machine.h"

namespace runvane::wintest {
namespace {

// Hardware address -> the IPv4 unicast addresses of that adapter, from the
// call the program does not use (it is missing on Windows 2000).
std::map<std::vector<std::uint8_t>, std::vector<std::string>> AddressesByHardware() {
  std::map<std::vector<std::uint8_t>, std::vector<std::string>> found;
  ULONG size = 16384;
  std::vector<std::uint64_t> buffer;
  for (int attempt = 0; attempt < 3; ++attempt) {
    buffer.assign(size / sizeof(std::uint64_t) + 1, 0);
    const ULONG status =
        GetAdaptersAddresses(AF_INET, 0, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    if (status == ERROR_BUFFER_OVERFLOW) continue;
    if (status != ERROR_SUCCESS) return found;
    break;
  }
  for (auto* a = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); a != nullptr; a = a->Next) {
    std::vector<std::uint8_t> hardware(a->PhysicalAddress, a->PhysicalAddress + a->PhysicalAddressLength);
    auto& addresses = found[hardware];
    for (auto* u = a->FirstUnicastAddress; u != nullptr; u = u->Next) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(u->Address.lpSockaddr);
      char text[16] = {};
      const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr);
      wsprintfA(text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
      addresses.push_back(text);
    }
  }
  return found;
}

TEST(LiveNetwork, IpHelperRecordsAgreeWithGetAdaptersAddresses) {
  const auto m = platform::CreateLiveMachine();
  const platform::IpHelperAdapters adapters = m->IpHelperAdapterList();
  const auto byHardware = AddressesByHardware();
  if (!adapters) {
    // GetAdaptersInfo has nothing to list only where no adapter has IPv4.
    for (const auto& [hardware, addresses] : byHardware) EXPECT_TRUE(addresses.empty());
    EXPECT_EQ(netinfo::BuildAdapterInfoLegacy(*m), "Unknown");
    return;
  }
  for (const platform::IpHelperAdapter& a : *adapters) {
    EXPECT_LE(a.address.size(), 8u) << a.description;
    ASSERT_FALSE(a.ipAddresses.empty()) << a.description << ": the list always has an entry";
    ASSERT_FALSE(a.gateways.empty()) << a.description;
    const auto same = byHardware.find(a.address);
    ASSERT_NE(same, byHardware.end()) << a.description << ": no adapter with its hardware address";
    if (a.ipAddresses[0].ip != "0.0.0.0") {
      EXPECT_NE(std::find(same->second.begin(), same->second.end(), a.ipAddresses[0].ip), same->second.end())
          << a.description << " " << a.ipAddresses[0].ip;
    }
  }
  // The builder shows one with an address when there is one (under Wine in
  // the 64-bit prefix: the host's eth0), else "Unknown".
  std::vector<std::string> eligible;
  for (const platform::IpHelperAdapter& a : *adapters) {
    if (!netinfo::IsExcludedAdapter(a.description) && a.ipAddresses[0].ip != "0.0.0.0") {
      eligible.push_back("\r\nIP Address: " + a.ipAddresses[0].ip + "\r\n");
    }
  }
  const std::string text = netinfo::BuildAdapterInfoLegacy(*m);
  if (eligible.empty()) {
    EXPECT_EQ(text, "Unknown");
  } else {
    EXPECT_EQ(text.rfind("Adapter: ", 0), 0u) << text;
    EXPECT_TRUE(std::any_of(eligible.begin(), eligible.end(), [&text](const std::string& line) {
      return text.find(line) != std::string::npos;
    })) << text;
  }
}

// Wine's WMI provider reads the adapters from its network service, which is
// not there where the 32-bit prefix runs emulated (GetAdaptersAddresses then
// answers 2 and lists not even the loopback adapter): the query fails, and
// the text says "Unknown" rather than nothing.
TEST(LiveWmi, NetworkAdapterRowsAreTheDhcpAdaptersOrTheQueryFailsWithTheNetworkService) {
  const auto m = platform::CreateLiveMachine();
  const bool networkService = !AddressesByHardware().empty();
  int pumped = 0;
  const auto rows = m->NetworkAdapters([&pumped] { ++pumped; });
  const std::string text = netinfo::BuildAdapterInfo(*m);
  ASSERT_EQ(rows.has_value(), networkService) << PrefixArch();
  if (!rows) {
    EXPECT_EQ(text, "Unknown");
    return;
  }
  EXPECT_EQ(pumped, static_cast<int>(rows->size()));
  for (const platform::AdapterConfigRow& row : *rows) {
    EXPECT_EQ(row.dhcpEnabled, true) << row.description.value_or("(null)");
    if (row.ipAddress) {
      for (const std::string& ip : *row.ipAddress) EXPECT_FALSE(ip.empty());
    }
  }
  EXPECT_TRUE(text == "Unknown" || text.rfind("Adapter: ", 0) == 0) << text;
}

TEST(LiveNetwork, WineRefusesTheShareEnumerationAndTheListSaysSo) {
  const auto m = platform::CreateLiveMachine();
  int pumped = 0;
  EXPECT_FALSE(m->Shares([&pumped] { ++pumped; }).has_value()) << "Wine's NetShareEnum answers 50";
  EXPECT_EQ(pumped, 0);
  EXPECT_EQ(netinfo::BuildShareList(*m), "No Shared resources found!");
}

}  // namespace
}  // namespace runvane::wintest
