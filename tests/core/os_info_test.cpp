// The operating-system text: product name and edition rules, the service
// pack, install date and last boot in local time, the uptime wording.
#include "sysinfo/os_info.h"

#include <gtest/gtest.h>

#include "sysinfo_fixture.h"

namespace runvane::sysinfo {
namespace {

using namespace testing;
using platform::ClockFacts;
using platform::SnapshotMachine;
using platform::SystemTime;
using platform::TimeZoneRules;

// Build 22000 or later turns Windows 10 into Windows 11, so 21999 stays 10; the replacement is
// written capitalised while the rest keeps its case. A leading vendor word is dropped in any case,
// and the registered and trademark signs go, but a "(TM)" text stays. Runs of blanks and tabs
// become one blank, and a name left empty is "Unknown". The year after LTSC goes only where it
// ends the name, so the Evaluation and Server names keep theirs.
TEST(ProductNameText, BuildDecidesWindows11AndMarksAndYearsGo) {
  const struct {
    const char* name;
    std::uint32_t build;
    const char* want;
  } cases[] = {
      {"Windows 10 Pro", 22631, "Windows 11 Pro"},
      {"Windows 10 Pro", 19045, "Windows 10 Pro"},
      {"Windows 10 Pro", 22000, "Windows 11 Pro"},
      {"Windows 10 Pro", 21999, "Windows 10 Pro"},
      {"windows 10 home", 22621, "Windows 11 home"},
      {"Windows 10 Enterprise LTSC 2021", 19044, "Windows 10 Enterprise LTSC"},
      {"Windows 10 Enterprise LTSC 2019", 17763, "Windows 10 Enterprise LTSC"},
      {"Windows 10 Enterprise LTSC 2021", 22631, "Windows 11 Enterprise LTSC"},
      {"Windows 10 IoT Enterprise LTSC 2021 Evaluation", 19044, "Windows 10 IoT Enterprise LTSC 2021 Evaluation"},
      {"Windows Server 2019 Standard", 17763, "Windows Server 2019 Standard"},  // no LTSC: the year stays
      {"Microsoft Windows XP", 2600, "Windows XP"},
      {"microsoft windows 2000", 2195, "windows 2000"},
      {"Windows Server\u00AE 2008 Standard", 6002, "Windows Server 2008 Standard"},
      {"Windows 7 Ultimate\u2122", 7601, "Windows 7 Ultimate"},
      {"Windows Vista (TM) Home Premium", 6002, "Windows Vista (TM) Home Premium"},
      {"  Windows  10\tPro ", 19045, "Windows 10 Pro"},
      {"", 19045, "Unknown"},
      {"   ", 22631, "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProductNameText(c.name, c.build), c.want) << c.name << " " << c.build;
}

// Versions 5.0 to 5.2 are read from product type and suite bits, so a workstation with the
// datacenter bit is still Professional, and 5.3 falls outside that rule. Otherwise the EditionID
// is looked up ignoring case, and one not in the table is passed through unchanged; a
// two-character EditionID counts as none. Without one, words of the product name decide, with the
// later word winning, and a name with none of them gives "Unknown". A zeroed version, as after a
// failed call, takes the EditionID route.
TEST(EditionText, SuiteBitsUpToServer2003ThenEditionIdThenProductNameWords) {
  const struct {
    const char* why;
    VersionExInfo version;
    const char* editionId;
    const char* productName;
    const char* want;
  } cases[] = {
      {"2000 workstation", {5, 0, 2195, 0, 1}, "", "", "Professional"},
      {"2000 workstation, datacenter bit", {5, 0, 2195, 0x80, 1}, "", "", "Professional"},
      {"2000 Server, datacenter", {5, 0, 2195, 0x80 | 0x2, 3}, "", "", "Datacenter Server"},
      {"2000 Server, enterprise", {5, 0, 2195, 0x2, 3}, "", "", "Advanced Server"},
      {"2000 Server", {5, 0, 2195, 0, 3}, "", "", "Server"},
      {"XP personal", {5, 1, 2600, 0x300, 1}, "", "", "Home Edition"},
      {"XP embedded", {5, 1, 2600, 0x40, 1}, "", "", "Embedded"},
      {"XP", {5, 1, 2600, 0x100, 1}, "Professional", "", "Professional"},
      {"XP x64", {5, 2, 3790, 0, 1}, "", "", "Professional x64 Edition"},
      {"2003 datacenter", {5, 2, 3790, 0x80, 3}, "", "", "Datacenter Edition"},
      {"2003 enterprise", {5, 2, 3790, 0x2, 3}, "", "", "Enterprise Edition"},
      {"2003 web", {5, 2, 3790, 0x400, 3}, "", "", "Web Edition"},
      {"2003 standard", {5, 2, 3790, 0, 2}, "", "", "Standard Edition"},
      {"EditionID Professional", {6, 2, 9200, 0x100, 1}, "Professional", "", "Professional"},
      {"EditionID in other letter case", {10, 0, 19045, 0x100, 1}, "PROFESSIONAL", "", "Professional"},
      {"EditionID EnterpriseS", {10, 0, 17763, 0x100, 1}, "EnterpriseS", "", "Enterprise S (LTSC)"},
      {"EditionID Core", {10, 0, 19045, 0x300, 1}, "Core", "Windows 10 Home", "Core"},
      {"EditionID IoTEnterpriseS", {10, 0, 19044, 0x100, 1}, "IoTEnterpriseS", "", "IoT Enterprise S"},
      {"EditionID not in the table",
       {10, 0, 19045, 0x100, 1},
       "ProfessionalWorkstation",
       "",
       "ProfessionalWorkstation"},
      {"server EditionID", {10, 0, 17763, 0x110, 3}, "ServerStandard", "", "ServerStandard"},
      {"no EditionID: product name word",
       {6, 0, 6002, 0x300, 1},
       "",
       "Windows Vista (TM) Home Premium",
       "Home Premium"},
      {"later word wins", {6, 1, 7601, 0, 1}, "", "Windows 7 Ultimate Starter", "Starter"},
      {"Professional over Enterprise", {6, 1, 7601, 0, 1}, "", "Windows Enterprise Professional", "Professional"},
      {"two characters are no EditionID", {6, 1, 7601, 0, 1}, "Pr", "Windows 7 Enterprise", "Enterprise"},
      {"no word at all", {6, 0, 6002, 0, 1}, "", "Windows Vista Business", "Unknown"},
      {"5.3 is no longer the suite era", {5, 3, 0, 0x200, 1}, "Starter", "", "Starter"},
      {"the version call failed", {}, "Professional", "", "Professional"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditionText(c.version, c.editionId, c.productName), c.want) << c.why;
}

// The value is trimmed and its inner blanks squeezed before "Service Pack " becomes "SP", so "
// Service   Pack 2 " gives "SP2". That match is exact in letter case, and a value as short as "SP"
// is "None".
TEST(ServicePackText, ShortValuesAreNoneAndServicePackIsShortened) {
  const struct {
    const char* csd;
    const char* want;
  } cases[] = {
      {"", "None"},
      {"  ", "None"},
      {"SP", "None"},
      {"Service Pack 1", "SP1"},
      {" Service   Pack 2 ", "SP2"},
      {"Service Pack 3, v.3311", "SP3, v.3311"},
      {"service pack 1", "service pack 1"},  // exact letter case only
  };
  for (const auto& c : cases) EXPECT_EQ(ServicePackText(c.csd), c.want) << '"' << c.csd << '"';
}

// Days, hours, minutes and seconds all appear in every shown case, singular for 0 and 1. For
// example, 93784 s is 86400 + 2 * 3600 + 3 * 60 + 4, which gives 1 Day, 2 Hours, 3 Minutes, 4
// Seconds. Zero or negative seconds are "Unknown".
TEST(FormatUptime, FourPartsAlwaysWithSingularForZeroAndOne) {
  const struct {
    std::int64_t seconds;
    const char* want;
  } cases[] = {
      {1, "0 Day, 0 Hour, 0 Minute, 1 Second"},
      {3725, "0 Day, 1 Hour, 2 Minutes, 5 Seconds"},
      {93784, "1 Day, 2 Hours, 3 Minutes, 4 Seconds"},
      {86400, "1 Day, 0 Hour, 0 Minute, 0 Second"},
      {180122, "2 Days, 2 Hours, 2 Minutes, 2 Seconds"},
      {60, "0 Day, 0 Hour, 1 Minute, 0 Second"},
      {0, "Unknown"},
      {-5, "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUptime(c.seconds), c.want) << c.seconds;
}

// The cases below pin this zone at five hours behind UTC in winter and four in summer. The summer
// install at 08:26:40 UTC shows as 04:26:40, and the winter one at 06:13:20 UTC shows as 01:13:20.
const TimeZoneRules kNewYork{300, 0, -60, {0, 11, 0, 1, 2, 0, 0, 0}, {0, 3, 0, 2, 2, 0, 0, 0}};

// The value is a DWORD of seconds since 1970, read unsigned, so 0x80000000 gives a time past the
// signed 32-bit limit rather than one before 1970. Missing, zero or text values are "Unknown".
// Each moment takes the zone offset in force at that moment.
TEST(InstallDate, SecondsSince1970InLocalTimeOfThatMoment) {
  const struct {
    const char* why;
    std::optional<platform::RegValue> value;
    std::optional<TimeZoneRules> zone;
    const char* want;
  } cases[] = {
      {"missing", std::nullopt, kNewYork, "Unknown"},
      {"zero", Dword(0), kNewYork, "Unknown"},
      {"not a DWORD", Sz("1634200000"), kNewYork, "Unknown"},
      {"summer install shown in summer time", Dword(1'634'200'000), kNewYork, "10/14/2021 04:26:40"},
      {"winter install shown in standard time", Dword(1'610'000'000), kNewYork, "01/07/2021 01:13:20"},
      {"no time-zone rules: UTC", Dword(1'634'200'000), std::nullopt, "10/14/2021 08:26:40"},
      {"a DWORD is unsigned", Dword(0x8000'0000u), std::nullopt, "01/19/2038 03:14:08"},
  };
  for (const auto& c : cases) {
    SnapshotMachine m;
    if (c.value) SetHklm(m, kCurrentVersionKey, "InstallDate", *c.value);
    m.SetOs({{}, c.zone});
    EXPECT_EQ(GetInstallDateText(m), c.want) << c.why;
  }
}

// Boot time is now minus the tick count, shown in the zone offset of the boot moment. Sixty days
// back from 09:30:15 UTC lands in mid-October, in summer time, so kNewYork shows 05:30:15. A count
// of about 142 years reaches before the date type's day 0 and gives "Unknown".
TEST(LastBoot, NowMinusTheTickCountInLocalTimeOfTheBoot) {
  // Now carries 250 ms. Milliseconds are cut, so 250 ms back is exactly 09:30:15, while 251 ms
  // back, 09:30:14.999, shows as 09:30:14.
  const SystemTime now{2026, 12, 0, 13, 9, 30, 15, 250};
  // Sixty days of milliseconds, 5,184,000,000, exceed 32 bits. The cast in the first case wraps it
  // to 889,032,704, and the 64-bit count is preferred.
  const std::uint64_t sixtyDays = 60ULL * 86'400'000;
  const struct {
    const char* why;
    ClockFacts clock;
    std::optional<TimeZoneRules> zone;
    const char* want;
  } cases[] = {
      {"64-bit count, 32-bit one wrapped",
       {now, sixtyDays, static_cast<std::uint32_t>(sixtyDays), {}, {}},
       std::nullopt,
       "10/14/2026 09:30:15"},
      {"boot in summer time, now in winter", {now, sixtyDays, {}, {}, {}}, kNewYork, "10/14/2026 05:30:15"},
      {"only the 32-bit count (before Vista)", {now, {}, 3'600'000, {}, {}}, std::nullopt, "12/13/2026 08:30:15"},
      {"milliseconds cut, not rounded", {now, 250, 250, {}, {}}, std::nullopt, "12/13/2026 09:30:15"},
      {"one more millisecond", {now, 251, 251, {}, {}}, std::nullopt, "12/13/2026 09:30:14"},
      {"no clock", {{}, 1000, 1000, {}, {}}, std::nullopt, "Unknown"},
      {"no tick count", {now, {}, {}, {}, {}}, std::nullopt, "Unknown"},
      {"before day 0 of the date type", {now, 4'500'000'000'000ULL, {}, {}, {}}, std::nullopt, "Unknown"},
  };
  for (const auto& c : cases) {
    SnapshotMachine m;
    m.SetClock(c.clock);
    m.SetOs({{}, c.zone});
    EXPECT_EQ(GetLastBootText(m), c.want) << c.why;
  }
}

// The performance counter divided by its frequency comes first, rounding halves to even: 25/10
// gives 2 and 35/10 gives 4. With no frequency or a zero one, the tick count is used, 64-bit
// before 32-bit, with milliseconds cut. For example, 5,000,000,000 ms is 5,000,000 s, or 57 days,
// 20 hours, 53 minutes, 20 seconds; 705,032,704 is that count wrapped to 32 bits.
TEST(Uptime, PerformanceCounterFirstThenTheTickCount) {
  const struct {
    const char* why;
    ClockFacts clock;
    const char* want;
  } cases[] = {
      {"counter over frequency", {{}, {}, {}, 10, 37'250}, "0 Day, 1 Hour, 2 Minutes, 5 Seconds"},
      {"halves to even, down", {{}, {}, {}, 10, 25}, "0 Day, 0 Hour, 0 Minute, 2 Seconds"},
      {"halves to even, up", {{}, {}, {}, 10, 35}, "0 Day, 0 Hour, 0 Minute, 4 Seconds"},
      {"no frequency: the 64-bit tick count",
       {{}, 5'000'000'000ULL, 705'032'704, {}, {}},
       "57 Days, 20 Hours, 53 Minutes, 20 Seconds"},
      {"frequency 0: the 32-bit tick count", {{}, {}, 93'784'999, 0, 12}, "1 Day, 2 Hours, 3 Minutes, 4 Seconds"},
      {"nothing at all", {}, "Unknown"},
  };
  for (const auto& c : cases) {
    SnapshotMachine m;
    m.SetClock(c.clock);
    EXPECT_EQ(GetUptimeText(m), c.want) << c.why;
  }
}

// Lines run in blocks split by a blank line, with no break after the last one. The Windows 10 name
// at build 22631 becomes Windows 11, WOW64 with no native machine set reads as x64, and
// hypervisorPresent gives "Virtual Machine: Yes".
TEST(BuildOsInfo, EveryLineInOrderWithoutAFinalLineBreak) {
  SnapshotMachine m;
  m.SetOsVersion(platform::OsVersionInfo{10, 0, 22631});
  m.SetWow64(true);
  SetHklm(m, kCurrentVersionKey, "ProductName", Sz("Windows 10 Pro"));
  SetHklm(m, kCurrentVersionKey, "EditionID", Sz("Professional"));
  platform::HardwareFacts hardware;
  hardware.hypervisorPresent = true;
  m.SetHardware(hardware);
  EXPECT_EQ(BuildOsInfo(m),
            "Name: Windows 11 Pro\r\nEdition: Professional\r\nBuild: 10.0.22631\r\nService Pack: None\r\n\r\n"
            "Architecture: 64-bit (x64)\r\n\r\n"
            "Installed on: Unknown\r\n\r\n"
            "Virtual Machine: Yes\r\n\r\n"
            "Last boot: Unknown\r\n\r\n"
            "Uptime: Unknown");

  SnapshotMachine bare;
  // With no version info and nothing else set, each field falls back: "Unknown" for name, edition
  // and build, "None" for the service pack, and 32-bit with WOW64 off.
  bare.SetOsVersion(std::nullopt);
  EXPECT_EQ(BuildOsInfo(bare),
            "Name: Unknown\r\nEdition: Unknown\r\nBuild: Unknown\r\nService Pack: None\r\n\r\n"
            "Architecture: 32-bit (x86)\r\n\r\n"
            "Installed on: Unknown\r\n\r\n"
            "Virtual Machine: No\r\n\r\n"
            "Last boot: Unknown\r\n\r\n"
            "Uptime: Unknown");
}

}  // namespace
// This x86 program runs under WOW64 on ARM64 as on x64; the native machine
// tells the two apart.
TEST(BuildOsInfo, ArchitectureNamesArm64FromTheNativeMachine) {
  SnapshotMachine m;
  m.SetWow64(true);
  m.SetNativeMachine(platform::kMachineArm64);
  // Searching with the blank lines around it matches the whole Architecture block, and the full
  // text is printed on failure.
  EXPECT_NE(BuildOsInfo(m).find("\r\n\r\nArchitecture: 64-bit (ARM64)\r\n\r\n"), std::string::npos) << BuildOsInfo(m);
  m.SetNativeMachine(platform::kMachineX64);
  EXPECT_NE(BuildOsInfo(m).find("\r\n\r\nArchitecture: 64-bit (x64)\r\n\r\n"), std::string::npos) << BuildOsInfo(m);
}

}  // namespace runvane::sysinfo
