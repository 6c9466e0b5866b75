// The live machine's facts for the hardware and OS texts, checked against
// what Wine really gives (see the Wine notes): power on AC, "Wine Adapter",
// WMI's invented base board and its chassis type with garbage in the upper
// word. The locale and the time zone follow the environment Wine starts a
// program with, which a Windows program cannot set for its children:
// scripts/e2e/window.sh checks them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "live_fixture.h"
#include "platform/win/live_machine.h"
#include "platform/win/wmi_query_win.h"
#include "sysinfo/hw_info.h"
#include "sysinfo/local_time.h"
#include "sysinfo/os_info.h"

namespace runvane::wintest {
namespace {

using platform::UniqueFileHandle;

TEST(LiveHardware, PowerDisplayAndMemoryAsWineReportsThem) {
  const auto m = platform::CreateLiveMachine();
  const platform::HardwareFacts facts = m->Hardware();
  EXPECT_EQ(facts.acLineStatus, 1);
  EXPECT_EQ(sysinfo::GetPowerSource(*m), "AC (Plugged In)");
  EXPECT_EQ(facts.displayDeviceString, "Wine Adapter");
  EXPECT_EQ(sysinfo::GetGpuName(*m), "Wine Adapter");
  ASSERT_TRUE(facts.totalPhysicalBytes.has_value());
  ASSERT_TRUE(facts.performance.has_value()) << "kernel32 or psapi has GetPerformanceInfo under Wine";
  EXPECT_EQ(facts.performance->pageSize, 4096u);
  // Two calls, one amount of memory.
  EXPECT_EQ(*facts.totalPhysicalBytes, facts.performance->physicalTotal * facts.performance->pageSize);
  EXPECT_GE(facts.performance->commitLimit, facts.performance->physicalTotal);
}

TEST(LiveWmi, BaseBoardAndEnclosureRowsAsWineInventsThem) {
  const auto m = platform::CreateLiveMachine();
  int pumped = 0;
  const auto boards = m->BaseBoards([&pumped] { ++pumped; });
  ASSERT_TRUE(boards.has_value());
  ASSERT_EQ(boards->size(), 1u);
  EXPECT_EQ((*boards)[0].manufacturer, "Intel Corporation");
  EXPECT_EQ((*boards)[0].product, "Base Board");
  EXPECT_EQ(pumped, 1) << "the hook runs after each row";

  const auto enclosures = m->Enclosures({});
  ASSERT_TRUE(enclosures.has_value());
  ASSERT_EQ(enclosures->size(), 1u);
  ASSERT_TRUE((*enclosures)[0].chassisTypes.has_value());
  ASSERT_FALSE((*enclosures)[0].chassisTypes->empty());
  // Wine's uint16 array arrives as 32-bit elements whose upper word is
  // whatever lies behind the array (0x010E0002, 0x022D0002): the code is the
  // low word, 2 ("Unknown").
  EXPECT_EQ((*enclosures)[0].chassisTypes->front() & 0xFFFF, 2u);
  EXPECT_EQ(sysinfo::GetChassisType(*m), "Unknown");
}

TEST(LiveWmi, AQueryTheServiceCannotReadFails) {
  int items = 0;
  EXPECT_FALSE(platform::WmiQuery(L"SELECT FROM WHERE", [&items](IWbemClassObject&) { ++items; }, {}));
  EXPECT_EQ(items, 0);
}

TEST(LiveClock, TickCountsAgreeAndTwoReadingsGiveOneBootMoment) {
  const auto m = platform::CreateLiveMachine();
  const platform::ClockFacts first = m->Clock();
  const platform::ClockFacts second = m->Clock();
  ASSERT_TRUE(first.utcNow && first.tickCount64 && first.tickCount32 && second.utcNow && second.tickCount64);
  // Read one after the other: the low 32 bits of the 64-bit count are the
  // 32-bit count, give or take the moment between the two calls.
  const std::uint32_t low = static_cast<std::uint32_t>(*first.tickCount64);
  EXPECT_LT(static_cast<std::uint32_t>(*first.tickCount32 - low), 1000u) << low << " vs " << *first.tickCount32;
  const auto bootMs = [](const platform::ClockFacts& c) {
    return sysinfo::ToEpochMilliseconds(*c.utcNow) - static_cast<std::int64_t>(*c.tickCount64);
  };
  EXPECT_LT(std::abs(bootMs(second) - bootMs(first)), 100) << "the boot moment does not move";
  ASSERT_TRUE(first.performanceFrequency.has_value());
  EXPECT_GT(*first.performanceFrequency, 0);
}

TEST(LiveFiles, CompressedSizeOfFilesItWrote) {
  wchar_t folder[MAX_PATH + 1] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  const std::string path = FromWide(folder) + "runvane-size-" + std::to_string(GetCurrentProcessId()) + ".bin";
  {
    UniqueFileHandle file(
        CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    const std::string bytes(5000, 'x');
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  }
  const auto m = platform::CreateLiveMachine();
  EXPECT_EQ(m->CompressedFileSize(path), 5000u);
  DeleteFileW(ToWide(path).c_str());
  EXPECT_EQ(m->CompressedFileSize(path), std::nullopt);
}

TEST(LiveVersion, TheVersionRecordNamesTheEditionOfTheSuiteEra) {
  const auto m = platform::CreateLiveMachine();
  const auto version = m->Os().versionEx;
  ASSERT_TRUE(version.has_value());
  if (PrefixVersion() == "5.0.2195") {
    EXPECT_EQ(version->major, 5u);
    EXPECT_EQ(version->minor, 0u);
    EXPECT_EQ(version->build, 2195u);
    EXPECT_EQ(version->productType, 1) << "Wine's Windows 2000 is Professional";
    EXPECT_EQ(sysinfo::GetOsEdition(*m), "Professional");
  } else {
    EXPECT_GT(version->major, 5u) << "10.0, or 6.2 for a program that does not declare newer Windows";
  }
}

}  // namespace
}  // namespace runvane::wintest
