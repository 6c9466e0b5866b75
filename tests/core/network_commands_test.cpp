// The Network menu: each item opens its information box with its title and
// the text read afresh; Network Info takes the IP Helper list on Windows
// 2000 only; the separator does nothing.
#include "netinfo/network_commands.h"

#include <gtest/gtest.h>

#include "app/features.h"
#include "fake_window.h"
#include "netinfo/adapter_info.h"
#include "web/build_settings.h"
#include "web/scramble.h"

namespace runvane {
namespace {

// Fixture that joins a gtest test with FakeWindow, whose machine, desktop, caps and context the
// tests fill and read. Pick hands an index to NetworkMenuCommand together with the fixture's own
// addresses.
class NetworkCommand : public ::testing::Test, protected testing::FakeWindow {
 protected:
  // The configuration rows and the IP Helper list hold different adapters, so the first line of
  // the Network Info text shows which list was read.
  void SetUp() override {
    platform::AdapterConfigRow row;
    row.description = "Realtek PCIe GbE Family Controller";
    row.dhcpEnabled = true;
    row.ipAddress = std::vector<std::string>{"192.168.1.20"};
    machine.AddNetworkAdapter(row, true);
    platform::IpHelperAdapter record;
    record.description = "Intel(R) PRO/100 VE Network Connection";
    record.type = 6;
    record.ipAddresses = {{"192.168.0.12", "255.255.255.0"}};
    machine.AddIpHelperAdapter(record);
    // Public IP Address requests go to this stored service address; the expected HttpGet lines
    // below are built on it.
    addresses.storedService = web::Unscramble("http://127.0.0.1:47391/rv/", 94 - web::build::kScrambleDistance);
  }
  void Pick(int index) { netinfo::NetworkMenuCommand(context, addresses, index); }

  web::WebAddresses addresses;
};

TEST_F(NetworkCommand, PublicIpAddressShowsTheServicesAnswer) {
  desktop.http = [](const desktop::HttpRequest&) { return desktop::HttpResponse{true, 200, "203.0.113.7\r\n", 0}; };
  Pick(0);
  desktop.http = [](const desktop::HttpRequest&) { return desktop::HttpResponse{}; };
  Pick(0);
  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{
                "HttpGet(http://127.0.0.1:47391/rv/?pubip)", "MessageBox(Runvane [Public IP Address])",
                "HttpGet(http://127.0.0.1:47391/rv/?pubip)", "MessageBox(Runvane [Public IP Address])"}));
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, "203.0.113.7");
  EXPECT_EQ(desktop.boxes[1].text, "0.0.0.0");
  EXPECT_EQ(desktop.boxes[1].icon, desktop::MessageIcon::Information);
  EXPECT_EQ(desktop.boxes[1].buttons, desktop::MessageButtons::Ok);
}

// The first pick, with caps.Win2000 false, shows BuildAdapterInfo's text. Once the flag is set,
// the same index shows BuildAdapterInfoLegacy's text, which drops the "(R)" mark from the
// description. rfind at position 0 tests that each text starts with its adapter line.
TEST_F(NetworkCommand, NetworkInfoUsesTheIpHelperListOnWindows2000Only) {
  Pick(2);
  caps.Win2000 = true;
  Pick(2);
  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{"MessageBox(Runvane [Network Info])", "MessageBox(Runvane [Network Info])"}));
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, netinfo::BuildAdapterInfo(machine));
  EXPECT_EQ(desktop.boxes[0].text.rfind("Adapter: Realtek PCIe GbE Family Controller\r\n", 0), 0u);
  EXPECT_EQ(desktop.boxes[1].text, netinfo::BuildAdapterInfoLegacy(machine));
  EXPECT_EQ(desktop.boxes[1].text.rfind("Adapter: Intel PRO/100 VE Network Connection\r\n", 0), 0u);
  EXPECT_EQ(desktop.boxes[1].icon, desktop::MessageIcon::Information);
}

// One ProcessPendingMessages call follows each share, then a single box is shown. An empty path is
// shown as [Unknown], and both type values used here are labelled {Admin}.
TEST_F(NetworkCommand, NetworkSharesPumpsAfterEachShareThenShowsTheList) {
  machine.AddShare({"C$", 0x80000000, "C:\\"});
  machine.AddShare({"IPC$", 0x80000003, ""});
  Pick(3);
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{"ProcessPendingMessages", "ProcessPendingMessages",
                                                     "MessageBox(Runvane [Network Shares])"}));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "\xE2\x80\xA2 C$ {Admin} [C:\\]\r\n\xE2\x80\xA2 IPC$ {Admin} [Unknown]\r\n");
}

// Index 1 is the separator, and 4 and -1 lie outside the menu; none of them reaches the desktop.
TEST_F(NetworkCommand, TheSeparatorAndUnknownIndexesDoNothing) {
  Pick(1);
  Pick(4);
  Pick(-1);
  EXPECT_TRUE(desktop.calls.empty());
}

TEST_F(NetworkCommand, TheMenuRowsReachTheirCommands) {
  // The id route, CommandId then MenuCommandFor then RunMenuCommand, reaches the same boxes. With
  // no share added, the list text is the no-shares notice.
  features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::Network, 2)), context);
  features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::Network, 3)), context);
  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{"MessageBox(Runvane [Network Info])", "MessageBox(Runvane [Network Shares])"}));
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[1].text, "No Shared resources found!");
}

}  // namespace
}  // namespace runvane
