// The fact sections of machine.ini that describe what the information
// texts read: each fills its record, rows repeat, a left-out fact answers
// as the failed call, and a malformed value names its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/snapshot/snapshot_machine.h"
#include "tests/support/test_files.h"

namespace runvane::platform {
namespace {

// Each test writes its machine.ini into a fresh folder, which is removed afterwards so that no
// file leaks into the next test.
class FactSectionFile : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = runvane::testing::FreshTestFolder(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  SnapshotLoadResult Load(const std::string& facts, SnapshotMachine& m) {
    std::ofstream(dir_ / "machine.ini", std::ios::binary) << "[windows]\nversion = 10.0.19045\n" << facts;
    return LoadSnapshot(dir_.string(), m);
  }

  std::filesystem::path dir_;
};

// Covers every single-record section at once; unknown keys such as newer_key are ignored rather
// than rejected, and hexadecimal values are read as numbers.
TEST_F(FactSectionFile, EverySectionFillsItsRecord) {
  SnapshotMachine m;
  const auto result = Load(
      "[processor]\ncount = 12\nhypervisor = 1\n"
      "[memory]\ntotal_physical = 17115688960\n"
      "[performance]\ncommit_limit = 5882571\nphysical_total = 4178635\npage_size = 0x1000\n"
      "[power_status]\nac_line_status = 255\n"
      "[display_device]\ndevice_string = Wine Adapter\nnewer_key = ignored\n"
      "[version_ex]\nmajor = 5\nminor = 1\nbuild = 2600\nsuite_mask = 0x0300\nproduct_type = 1\n"
      "[time_zone]\nbias = -60\nstandard_bias = 0\ndaylight_bias = -60\n"
      "standard_date = 10/5/0 03:00\ndaylight_date = 2026-03-29 02:00:30\n"
      "[locale]\ndecimal_separator = ,\ndate_separator = .\ntime_separator = :\n"
      "[clock]\nutc_now = 2026-12-13 09:30:15.250\ntick_count_64 = 5196307500\ntick_count = 901340204\n"
      "performance_frequency = 10000000\nperformance_counter = 51963075000000\n",
      m);
  ASSERT_TRUE(result.ok) << result.error;

  const HardwareFacts hardware = m.Hardware();
  EXPECT_EQ(hardware.processorCount, 12u);
  EXPECT_EQ(hardware.hypervisorPresent, true);
  EXPECT_EQ(hardware.totalPhysicalBytes, 17'115'688'960u);
  ASSERT_TRUE(hardware.performance.has_value());
  EXPECT_EQ(hardware.performance->commitLimit, 5'882'571u);
  EXPECT_EQ(hardware.performance->physicalTotal, 4'178'635u);
  // page_size was written as 0x1000, which reads as 4096.
  EXPECT_EQ(hardware.performance->pageSize, 4096u);
  EXPECT_EQ(hardware.acLineStatus, 255);
  EXPECT_EQ(hardware.displayDeviceString, "Wine Adapter");

  const OsFacts os = m.Os();
  ASSERT_TRUE(os.versionEx.has_value());
  EXPECT_EQ(os.versionEx->major, 5u);
  EXPECT_EQ(os.versionEx->minor, 1u);
  EXPECT_EQ(os.versionEx->build, 2600u);
  EXPECT_EQ(os.versionEx->suiteMask, 0x300);
  EXPECT_EQ(os.versionEx->productType, 1);
  ASSERT_TRUE(os.timeZone.has_value());
  EXPECT_EQ(os.timeZone->bias, -60);
  EXPECT_EQ(os.timeZone->daylightBias, -60);
  // SystemTime runs in SYSTEMTIME order: year, month, day of week, day, hour, minute, second,
  // millisecond. "10/5/0 03:00" fills month 10, day 5 and day of week 0 and leaves year 0, while
  // the dated form fills the year and the day of the month.
  EXPECT_EQ(os.timeZone->standardDate, (SystemTime{0, 10, 0, 5, 3, 0, 0, 0}));
  EXPECT_EQ(os.timeZone->daylightDate, (SystemTime{2026, 3, 0, 29, 2, 0, 30, 0}));

  const LocaleFacts locale = m.Locale();
  EXPECT_EQ(locale.decimalSeparator, ",");
  EXPECT_EQ(locale.dateSeparator, ".");
  EXPECT_EQ(locale.timeSeparator, ":");

  const ClockFacts clock = m.Clock();
  // The fractional .250 of utc_now becomes the millisecond field.
  EXPECT_EQ(clock.utcNow, (SystemTime{2026, 12, 0, 13, 9, 30, 15, 250}));  // a Sunday
  EXPECT_EQ(clock.tickCount64, 5'196'307'500u);
  // tick_count is kept apart from tick_count_64; the error cases show it must fit in 32 bits.
  EXPECT_EQ(clock.tickCount32, 901'340'204u);
  EXPECT_EQ(clock.performanceFrequency, 10'000'000);
  EXPECT_EQ(clock.performanceCounter, 51'963'075'000'000);
}

// A repeated header starts a new row, and an empty [enclosure] still counts as a row with no
// chassis types. The rows keep the order of the file.
TEST_F(FactSectionFile, RowSectionsRepeatInOrderAndLetThePumpRunAfterEach) {
  SnapshotMachine m;
  const auto result = Load(
      "[baseboard]\nmanufacturer = Dell Inc.\n"
      "[baseboard]\nproduct = 0GM819\n"
      "[enclosure]\n"
      "[enclosure]\nchassis_types = 0x010E0002, 3\n"
      "[page_file]\npath = C:\\pagefile.sys\nsize = 2684354560\n"
      "[page_file]\npath = D:\\pagefile.sys\nsize = 0\n",
      m);
  ASSERT_TRUE(result.ok) << result.error;

  int pumped = 0;
  const auto boards = m.BaseBoards([&pumped] { ++pumped; });
  ASSERT_TRUE(boards.has_value());
  ASSERT_EQ(boards->size(), 2u);
  EXPECT_EQ((*boards)[0].manufacturer, "Dell Inc.");
  EXPECT_EQ((*boards)[0].product, std::nullopt) << "left out: null";
  EXPECT_EQ((*boards)[1].product, "0GM819");
  // Two baseboard rows came back, and the pump ran twice.
  EXPECT_EQ(pumped, 2);

  const auto enclosures = m.Enclosures({});
  ASSERT_TRUE(enclosures.has_value());
  ASSERT_EQ(enclosures->size(), 2u);
  EXPECT_EQ((*enclosures)[0].chassisTypes, std::nullopt);
  // Hexadecimal and decimal entries can be mixed in one comma list.
  EXPECT_EQ((*enclosures)[1].chassisTypes, (std::vector<std::uint32_t>{0x010E0002, 3}));

  // Page file lookup ignores case, a size of 0 is a real answer, and a path with no row gives
  // nullopt.
  EXPECT_EQ(m.CompressedFileSize("c:\\PAGEFILE.SYS"), 2'684'354'560u);
  EXPECT_EQ(m.CompressedFileSize("D:\\pagefile.sys"), 0u);
  EXPECT_EQ(m.CompressedFileSize("E:\\pagefile.sys"), std::nullopt);
}

// Network sections give three row queries: the filtered adapter rows, the IP helper list and the
// shares. {U+XXXX} escapes become the character's UTF-8 bytes.
TEST_F(FactSectionFile, NetworkSectionsGiveTheRowsTheQueriesReturn) {
  SnapshotMachine m;
  const auto result = Load(
      "[network_adapter]\ndescription = Static\ndhcp_enabled = 0\nip_address = 10.0.0.2\n"
      "[network_adapter]\ndescription = Tab{U+0009}{U+2122}\ndhcp_enabled = 1\n"
      "ip_address = 192.168.1.20, fe80::1\nmac_address = 00:1A:2B:3C:4D:5E\ndns_server_search_order = 1.1.1.1\n"
      "[network_adapter]\ndescription = Unplugged\nip_enabled = 0\ndhcp_enabled = 1\n"
      "[network_adapter]\ndhcp_enabled = 1\n"
      "[ip_adapter]\ndescription = Intel(R) PRO/100\naddress = 00-02-b3-4f-1a-c7\ntype = 6\ndhcp_enabled = 1\n"
      "ip_address = 192.168.0.12/255.255.255.0, 10.0.0.3/255.0.0.0\ngateway = 192.168.0.1\n"
      "[ip_adapter]\ndescription = Unplugged\n"
      "[share]\nname = IPC$\ntype = 0x80000003\n"
      "[share]\nname = Line{U+000D}{U+000A}Break\npath = C:\\Share\n",
      m);
  ASSERT_TRUE(result.ok) << result.error;

  int pumped = 0;
  const auto rows = m.NetworkAdapters([&pumped] { ++pumped; });
  ASSERT_TRUE(rows.has_value());
  // Row 1 has DHCP off and row 3 has IP disabled, so rows 2 and 4 remain; row 4 sets no ip_enabled
  // and still passes, so a left-out ip_enabled counts as enabled here.
  ASSERT_EQ(rows->size(), 2u) << "only the IP-enabled DHCP adapters";
  EXPECT_EQ((*rows)[0].description, "Tab\t\xE2\x84\xA2");
  EXPECT_EQ((*rows)[0].ipAddress, (std::vector<std::string>{"192.168.1.20", "fe80::1"}));
  EXPECT_EQ((*rows)[0].macAddress, "00:1A:2B:3C:4D:5E");
  EXPECT_EQ((*rows)[0].ipSubnet, std::nullopt) << "left out: null";
  EXPECT_EQ((*rows)[0].dnsServerSearchOrder, (std::vector<std::string>{"1.1.1.1"}));
  EXPECT_EQ((*rows)[1].description, std::nullopt);
  // The pump ran twice for four sections, matching the two rows returned.
  EXPECT_EQ(pumped, 2);

  const auto adapters = m.IpHelperAdapterList();
  ASSERT_TRUE(adapters.has_value());
  ASSERT_EQ(adapters->size(), 2u);
  // The dashed hexadecimal address becomes its bytes, whatever the case of the letters, as with b3
  // giving 0xB3.
  EXPECT_EQ((*adapters)[0].address, (std::vector<std::uint8_t>{0x00, 0x02, 0xB3, 0x4F, 0x1A, 0xC7}));
  EXPECT_EQ((*adapters)[0].type, 6u);
  EXPECT_TRUE((*adapters)[0].dhcpEnabled);
  ASSERT_EQ((*adapters)[0].ipAddresses.size(), 2u);
  // Each ip_address entry is split at "/" into address and mask.
  EXPECT_EQ((*adapters)[0].ipAddresses[1].ip, "10.0.0.3");
  EXPECT_EQ((*adapters)[0].ipAddresses[1].mask, "255.0.0.0");
  EXPECT_EQ((*adapters)[0].gateways, (std::vector<std::string>{"192.168.0.1"}));
  ASSERT_EQ((*adapters)[1].ipAddresses.size(), 1u) << "GetAdaptersInfo lists 0.0.0.0 for no address";
  EXPECT_EQ((*adapters)[1].ipAddresses[0].ip, "0.0.0.0");
  EXPECT_EQ((*adapters)[1].gateways, (std::vector<std::string>{"0.0.0.0"}));

  pumped = 0;
  const auto shares = m.Shares([&pumped] { ++pumped; });
  ASSERT_TRUE(shares.has_value());
  ASSERT_EQ(shares->size(), 2u);
  EXPECT_EQ((*shares)[0].type, 0x80000003u);
  // A share left without a path reads as an empty string, not as null.
  EXPECT_EQ((*shares)[0].path, "");
  EXPECT_EQ((*shares)[1].name, "Line\r\nBreak");
  EXPECT_EQ((*shares)[1].path, "C:\\Share");
  EXPECT_EQ(pumped, 2);
}

// With no fact sections at all, the row queries return nullopt rather than empty lists, and every
// single fact stays unset.
TEST_F(FactSectionFile, LeftOutFactsAnswerAsTheFailedCalls) {
  SnapshotMachine m;
  ASSERT_TRUE(Load("", m).ok);
  EXPECT_EQ(m.BaseBoards({}), std::nullopt) << "no rows: the query failed";
  EXPECT_EQ(m.Enclosures({}), std::nullopt);
  EXPECT_EQ(m.NetworkAdapters({}), std::nullopt);
  EXPECT_EQ(m.IpHelperAdapterList().has_value(), false);
  EXPECT_EQ(m.Shares({}).has_value(), false);
  EXPECT_EQ(m.Hardware().processorCount, std::nullopt);
  EXPECT_EQ(m.Hardware().performance.has_value(), false);
  EXPECT_EQ(m.Os().versionEx.has_value(), false);
  EXPECT_EQ(m.Os().timeZone.has_value(), false);
  EXPECT_EQ(m.Locale().decimalSeparator, std::nullopt);
  EXPECT_EQ(m.Clock().utcNow.has_value(), false);
  EXPECT_EQ(m.Clock().tickCount32, std::nullopt);

  SnapshotMachine partial;
  // A section that gives only some keys still yields its record: the time zone exists with bias
  // 300, and the clock has the 32-bit tick count but no 64-bit one.
  ASSERT_TRUE(Load("[time_zone]\nbias = 300\n[clock]\ntick_count = 42\n", partial).ok);
  EXPECT_EQ(partial.Os().timeZone->daylightDate.month, 0) << "no transition: no daylight saving time";
  EXPECT_EQ(partial.Clock().tickCount64, std::nullopt) << "no GetTickCount64 before Vista";
  EXPECT_EQ(partial.Clock().tickCount32, 42u);
}

TEST_F(FactSectionFile, MalformedValuesNameTheirLine) {
  const struct {
    const char* facts;
    const char* error;
  } cases[] = {
      {"[processor]\ncount = eight\n", "machine.ini:4: count must be a whole number"},
      {"[processor]\nhypervisor = yes\n", "machine.ini:4: hypervisor must be 0 or 1"},
      {"[power_status]\nac_line_status = 256\n", "machine.ini:4: ac_line_status must be a whole number from 0 to 255"},
      {"[performance]\ncommit_limit = 1\n",
       "machine.ini:3: performance needs commit_limit, physical_total and page_size"},
      {"[enclosure]\nchassis_types = 3, x\n", "machine.ini:4: chassis_types must be whole numbers"},
      {"[page_file]\npath = C:\\pagefile.sys\n", "machine.ini:3: page_file needs path and size"},
      {"[time_zone]\nbias = -1500\n", "machine.ini:4: bias must be minutes"},
      {"[time_zone]\nstandard_date = 13/1/0 02:00\n", "machine.ini:4: standard_date must be"},
      {"[time_zone]\ndaylight_date = 3/6/0 02:00\n", "machine.ini:4: daylight_date must be"},
      {"[time_zone]\ndaylight_date = 3/2/0 25:00\n", "machine.ini:4: daylight_date must be"},
      {"[clock]\nutc_now = 2026-02-30 09:30:15\n", "machine.ini:4: utc_now must look like"},
      {"[clock]\ntick_count = 4294967296\n", "machine.ini:4: tick_count must be a whole number"},
      {"[version_ex]\nsuite_mask = 0x10000\n", "machine.ini:4: suite_mask must be a whole number"},
      {"[network_adapter]\ndhcp_enabled = true\n", "machine.ini:4: dhcp_enabled must be 0 or 1"},
      {"[network_adapter]\ndescription = Tab{U+D800}\n", "machine.ini:4: description has a {U+...} that is no"},
      {"[share]\nname = Tab{U+0009\n", "machine.ini:4: name has a {U+...} that is no character"},
      {"[share]\ntype = -1\n", "machine.ini:4: type must be a whole number"},
      {"[ip_adapter]\naddress = 00-1A-2B-3C-4D-5E-6F-70-81\n", "machine.ini:4: address must be up to 8"},
      {"[ip_adapter]\naddress = 00--1A\n", "machine.ini:4: address must be up to 8"},
  };
  for (const auto& c : cases) {
    SnapshotMachine m;
    const auto result = Load(c.facts, m);
    EXPECT_FALSE(result.ok) << c.facts;
    // Only the start of each message is compared, because the full texts go on past the quoted
    // part.
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.facts << " gave: " << result.error;
  }
}

}  // namespace
}  // namespace runvane::platform
