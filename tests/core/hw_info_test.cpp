// The hardware text: each value's rules as tables of named cases, the WMI
// fallbacks of the board values, every page-file form, and the whole text.
#include "sysinfo/hw_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "sysinfo_fixture.h"

namespace runvane::sysinfo {
namespace {

using namespace testing;
using platform::BaseBoardRow;
using platform::EnclosureRow;
using platform::PerformanceInfo;
using platform::SnapshotMachine;

struct BoardCase {
  const char* why;
  std::optional<const char*> registry;  // BaseBoardManufacturer / BaseBoardProduct
  std::vector<BaseBoardRow> wmi;        // no rows: the query fails
  const char* want;
};

// Builds a fresh snapshot for one case. A nullopt registry leaves the value absent and an empty
// string writes it blank; either one sends the lookup on to WMI. Rows go in in table order because
// the last usable row is the one expected to win.
SnapshotMachine BoardMachine(const BoardCase& c, const char* valueName) {
  SnapshotMachine m;
  if (c.registry) SetHklm(m, kBiosKey, valueName, Sz(*c.registry));
  for (const auto& row : c.wmi) m.AddBaseBoard(row);
  return m;
}

// A registry value that equals a whole table key maps to that key's name, so the full company name
// stays as written while a shorter key of the same row maps. With no key, the trimmed value keeps
// its case and has its runs of blanks squeezed. Two characters, blank or absent count as missing
// in the registry and in WMI alike. Only then is WMI read, and its last row that names a maker
// wins over the earlier one; the empty row after it is skipped.
TEST(BoardVendor, RegistryFirstThenTheLastWmiBoardThenTheVendorTable) {
  const BoardCase cases[] = {
      {"table key", "ASUSTeK COMPUTER INC.", {}, "ASUS"},
      {"whole-text equality only", "Micro-Star International Co., Ltd.", {}, "Micro-Star International Co., Ltd."},
      {"second key of a row", "micro-star international", {}, "MSI"},
      {"keys of the LENOVO row", "LGE", {}, "LENOVO"},
      {"key with blanks", "A S U S", {}, "ASUS"},
      {"trimmed before the lookup", "  Dell Inc.  ", {}, "DELL"},
      {"no key: blanks squeezed, case kept", "Foo\t  Bar Systems ", {}, "Foo Bar Systems"},
      {"two characters count as missing", "HP", {{"HP", {}}}, "Unknown"},
      {"missing value, WMI names the maker", std::nullopt, {{"Hewlett-Packard", {}}}, "HEWLETT-PACKARD"},
      {"last WMI board that names a maker wins", "", {{"Dell Inc.", {}}, {"LENOVO", {}}, {{}, {}}}, "LENOVO"},
      {"WMI value is trimmed", " ", {{"  Gigabyte  ", {}}}, "GIGABYTE"},
      {"nothing anywhere", std::nullopt, {}, "Unknown"},
      {"a usable registry value is not looked up in WMI", "Intel Corporation", {{"Dell Inc.", {}}}, "INTEL"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetBoardVendor(BoardMachine(c, "BaseBoardManufacturer")), c.want) << c.why;
  }
}

// GetBoardModel removes "reference platform" in any letter case, then squeezes and trims blanks,
// so "Z390 REFERENCE PLATFORM board" leaves "Z390 board". A two-character value counts as missing
// in both sources, and WMI fills a missing or blank value from its last row that has a product,
// "second" here.
TEST(BoardModel, RegistryFirstThenWmiWithoutReferencePlatform) {
  const BoardCase cases[] = {
      {"as registered", "PRIME B450M-A", {}, "PRIME B450M-A"},
      {"reference platform goes", "X570 Reference Platform", {}, "X570"},
      {"in any letter case", "Z390 REFERENCE PLATFORM board", {}, "Z390 board"},
      {"blanks squeezed and trimmed", " Z390-A   PRO ", {}, "Z390-A PRO"},
      {"two characters in both places", "AB", {{{}, "AB"}}, "Unknown"},
      {"WMI fills a missing value", std::nullopt, {{{}, "0GM819"}}, "0GM819"},
      {"WMI's last product wins", "", {{{}, "first"}, {{}, "second"}, {{}, {}}}, "second"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetBoardModel(BoardMachine(c, "BaseBoardProduct")), c.want) << c.why;
}

// The pump passed as the second argument runs after each WMI row: two identical board rows make
// two pumps, one per row rather than one per query. Once the same machine holds a usable
// manufacturer in the registry, no query runs and the count stays zero, though the rows are still
// there.
TEST(BoardValues, WmiRowsLetTheWindowPaintOnlyWhenTheRegistryFallsShort) {
  SnapshotMachine m;
  m.AddBaseBoard({"Dell Inc.", "0GM819"});
  m.AddBaseBoard({"Dell Inc.", "0GM819"});
  int pumped = 0;
  const auto pump = [&pumped] { ++pumped; };
  EXPECT_EQ(GetBoardVendor(m, pump), "DELL");
  EXPECT_EQ(pumped, 2) << "once after each row";

  SetHklm(m, kBiosKey, "BaseBoardManufacturer", Sz("ASUSTeK COMPUTER INC."));
  pumped = 0;
  EXPECT_EQ(GetBoardVendor(m, pump), "ASUS");
  EXPECT_EQ(pumped, 0) << "no WMI query";
}

// Dates are read month first and written with the given separator, month and day padded to two
// digits. Two-digit years split between 29 (2029) and 30 (1930). Eight digits, or the dashed
// year-first form, read as year, month, day, so 20190524 gives 05/24/2019. Surrounding blanks are
// trimmed; month 13, February 30, seven digits, text and the empty string give Unknown.
TEST(BiosDateText, MonthFirstFirmwareDatesAndTheEightDigitForm) {
  const struct {
    const char* date;
    const char* separator;
    const char* want;
  } cases[] = {
      {"05/24/19", "/", "05/24/2019"},
      {"05/24/2019", "/", "05/24/2019"},
      {"5/4/2019", "/", "05/04/2019"},
      {"12/31/99", "/", "12/31/1999"},
      {"01/02/29", "/", "01/02/2029"},
      {"01/02/30", "/", "01/02/1930"},
      {"20190524", "/", "05/24/2019"},
      {"05/24/2019", ".", "05.24.2019"},
      {" 05/24/19 ", "/", "05/24/2019"},
      {"05/06/19", ".", "05.06.2019"},  // May 6th also where the user writes the day first
      {"n/a", "/", "Unknown"},
      {"", "/", "Unknown"},
      {"13/01/2019", "/", "Unknown"},
      {"02/30/2019", "/", "Unknown"},
      {"20191340", "/", "Unknown"},
      {"2019052", "/", "Unknown"},
      {"2019-05-24", "/", "05/24/2019"},
  };
  for (const auto& c : cases) EXPECT_EQ(BiosDateText(c.date, c.separator), c.want) << c.date;
}

// SystemBiosDate under kSystemKey is preferred, and BIOSReleaseDate under kBiosKey is used when
// the first is absent or blank. The separator is the locale's second piece, so 10/23/07 becomes
// 10.23.2007.
TEST(BiosDate, SystemBiosDateFirstThenBiosReleaseDateWithTheLocaleSeparator) {
  SnapshotMachine m;
  EXPECT_EQ(GetBiosDate(m), "Unknown");
  SetHklm(m, kBiosKey, "BIOSReleaseDate", Sz("08/11/2021"));
  SetHklm(m, kSystemKey, "SystemBiosDate", Sz("  "));
  EXPECT_EQ(GetBiosDate(m), "08/11/2021") << "a blank SystemBiosDate counts as missing";
  SetHklm(m, kSystemKey, "SystemBiosDate", Sz("10/23/07"));
  m.SetLocale({",", ".", ":"});
  EXPECT_EQ(GetBiosDate(m), "10.23.2007");
}

// Codes 3 and 7 are Desktop; 8 to 10 and 14 Laptop; 11, 30 and 32 Mobile; 17 and 22 System
// Chassis; 2, 25, 29, 33, 0 and -1 Unknown. Only the low 16 bits are read, so 0xFFFF000A counts as
// 10, a laptop.
TEST(ChassisText, EverySmbiosCodeAndTheLow16BitsOfWineValues) {
  const struct {
    std::int64_t code;
    const char* want;
  } cases[] = {
      {1, "Other"},
      {2, "Unknown"},
      {3, "Desktop"},
      {7, "Desktop"},
      {8, "Laptop"},
      {9, "Laptop"},
      {10, "Laptop"},
      {14, "Laptop"},
      {11, "Mobile"},
      {30, "Mobile"},
      {32, "Mobile"},
      {12, "Docking Station"},
      {13, "All in One"},
      {15, "Space-Saving"},
      {16, "Lunch Box"},
      {17, "System Chassis"},
      {22, "System Chassis"},
      {23, "Rack Mount"},
      {24, "Sealed-Case PC"},
      {25, "Unknown"},
      {29, "Unknown"},
      {33, "Unknown"},
      {0, "Unknown"},
      {-1, "Unknown"},
      {0x010E0002, "Unknown"},  // Wine: the low word is 2
      {0x00AB0003, "Desktop"},
      {0xFFFF000A, "Laptop"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChassisText(c.code), c.want) << c.code;
}

// The first enclosure whose types list is present and non-empty decides, by its element 0 only, so
// {9, 10} is read as 9. Null or empty lists are passed over, but a reporting row ends the walk
// even when its code maps to Unknown, as {2} before {3} shows.
TEST(ChassisType, FirstEnclosureThatReportsTypesDecides) {
  const struct {
    const char* why;
    std::vector<EnclosureRow> rows;  // none: the query fails
    const char* want;
  } cases[] = {
      {"laptop", {{std::vector<std::uint32_t>{10}}}, "Laptop"},
      {"code 2", {{std::vector<std::uint32_t>{2}}}, "Unknown"},
      {"null types, then a desktop", {{std::nullopt}, {std::vector<std::uint32_t>{3}}}, "Desktop"},
      {"empty types, then a desktop", {{std::vector<std::uint32_t>{}}, {std::vector<std::uint32_t>{3}}}, "Desktop"},
      {"element 0 of several", {{std::vector<std::uint32_t>{9, 10}}}, "Laptop"},
      {"the first reporting row stops the walk",
       {{std::vector<std::uint32_t>{2}}, {std::vector<std::uint32_t>{3}}},
       "Unknown"},
      {"only null types", {{std::nullopt}}, "Unknown"},
      {"query failed", {}, "Unknown"},
  };
  for (const auto& c : cases) {
    SnapshotMachine m;
    for (const auto& row : c.rows) m.AddEnclosure(row);
    EXPECT_EQ(GetChassisType(m), c.want) << c.why;
  }
}

// The rewrites search without regard to case and insert the replacement as written, so "Gfx" comes
// out "GFX". A phrase goes only when it matches whole: the A8-3870 loses "APU with Radeon HD
// Graphics" entirely, while the "(tm)" inside the A8-3850's phrase breaks that match, so only
// "with" and "Graphics" go. A clock left standing gains a blank before its unit, and blank or
// empty names give Unknown.
TEST(CleanCpuName, WorkedExamplesAndEachKindOfRow) {
  const struct {
    const char* name;
    const char* want;
  } cases[] = {
      {"Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz", "Intel i7-8700"},
      {"Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz", "Intel E8400"},
      {"AMD Ryzen 7 3700X 8-Core Processor", "AMD Ryzen 7 3700X"},
      {"AMD Ryzen 5 2400G with Radeon Vega Graphics", "AMD Ryzen 5 2400G Radeon Vega"},
      {"  AMD Ryzen 5 3600 6-Core Processor             ", "AMD Ryzen 5 3600"},
      {"INTEL(R) CORE(TM) I7-8700 CPU @ 3.20GHZ", "INTEL I7-8700"},  // search ignores case
      {"Intel(R) Core(TM) i5 CPU       M 520  @ 2.40GHz", "Intel i5 M 520"},
      {"Intel(R) Core(TM)2 Quad CPU    Q6600  @ 2.40GHz", "Intel Q6600"},
      {"Intel(R) Pentium(R) 4 CPU 2.40GHz", "Intel Pentium 4 2.40 GHz"},  // no "@": the clock stays
      {"AMD Ryzen 5 @ 3.6GHz", "AMD Ryzen 5 3.6 GHz"},                    // only Intel names are cut at "@"
      {"AMD Athlon(tm) Processor 1200MHz", "AMD Athlon 1200 MHz"},
      {"AMD Athlon(tm) 64 X2 Dual Core Processor 4200+", "AMD Athlon 64 X2 4200+"},
      {"AMD Phenom(tm) II X6 1090T Processor", "AMD Phenom II X6 1090T"},
      {"AMD A8-3850 APU with Radeon(tm) HD Graphics", "AMD A8-3850 APU Radeon HD"},
      {"AMD A8-3870 APU with Radeon HD Graphics", "AMD A8-3870"},
      {"Mobile Intel(R) Pentium(R) 4 - M CPU 2.00GHz", "Intel Pentium 4 - M 2.00 GHz"},
      {"Intel(R) Core(TM) i3-8145U CPU @ 2.10GHz", "Intel i3-8145U"},
      {"AMD Ryzen 7 PRO 4750G with Radeon Gfx", "AMD Ryzen 7 PRO 4750G Radeon GFX"},
      {"AMD FX(tm)-8350 Eight-Core Processor", "AMD FX -8350"},  // "(tm)" leaves its blank
      {"   ", "Unknown"},
      {"", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanCpuName(c.name), c.want) << c.name;
}

// Below 1000 MHz the speed is whole megahertz. From 1000 it is gigahertz with two decimals and the
// given separator, so 2494 gives 2.49 and 2495 rounds to 2.50. Zero and negative speeds give
// Unknown.
TEST(CpuSpeedText, MegahertzBelowOneThousandThenGigahertzWithTheLocaleSeparator) {
  const struct {
    std::int32_t mhz;
    const char* separator;
    const char* want;
  } cases[] = {
      {800, ".", "800 MHz"},   {999, ".", "999 MHz"},   {1000, ".", "1.00 GHz"}, {3600, ".", "3.60 GHz"},
      {2494, ".", "2.49 GHz"}, {2495, ".", "2.50 GHz"}, {3600, ",", "3,60 GHz"}, {12000, ".", "12.00 GHz"},
      {1, ".", "1 MHz"},       {0, ".", "Unknown"},     {-1, ".", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(CpuSpeedText(c.mhz, c.separator), c.want) << c.mhz;
}

// Each value is Unknown on an empty machine. ~MHz must be a DWORD; a string of the same digits
// still gives Unknown. The locale's first piece is the decimal separator, hence 3,60 GHz.
TEST(CpuValues, ReadFromTheProcessorKeyAndSystemInfo) {
  SnapshotMachine m;
  EXPECT_EQ(GetCpuName(m), "Unknown");
  EXPECT_EQ(GetCpuSpeed(m), "Unknown");
  EXPECT_EQ(GetCpuCount(m), "Unknown");
  SetHklm(m, kCpuKey, "~MHz", Sz("3600"));
  EXPECT_EQ(GetCpuSpeed(m), "Unknown") << "not a DWORD";
  SetHklm(m, kCpuKey, "~MHz", Dword(3600));
  m.SetLocale({",", ".", ":"});
  EXPECT_EQ(GetCpuSpeed(m), "3,60 GHz");
  platform::HardwareFacts facts;
  facts.processorCount = 8;
  m.SetHardware(facts);
  EXPECT_EQ(GetCpuCount(m), "8");
}

// In the brace lists the third value is the memory in bytes, the fifth the power status and the
// sixth the adapter name. RAM is whole megabytes rounded down: 17'179'869'184 bytes is 16384, and
// 1'048'575, a byte short of one megabyte, is 0. Status 0 is battery, 1 AC and 2 UPS, while 3 and
// 255 are Unknown. An empty adapter name stays empty, and only an absent one reads Unknown.
TEST(SimpleHardwareValues, GpuRamAndPowerSource) {
  const struct {
    const char* why;
    platform::HardwareFacts facts;
    const char* gpu;
    const char* ram;
    const char* power;
  } cases[] = {
      {"every call failed", {}, "Unknown", "0 MB", "Unknown"},
      {"16 GB on AC",
       {{}, {}, 17'179'869'184, {}, 1, "  Wine Adapter  "},
       "Wine Adapter",
       "16384 MB",
       "AC (Plugged In)"},
      {"battery, empty device string", {{}, {}, 1'048'575, {}, 0, ""}, "", "0 MB", "DC (Battery)"},
      {"UPS", {{}, {}, 536'330'240, {}, 2, "NVIDIA NVS 3100M"}, "NVIDIA NVS 3100M", "511 MB", "Backup (UPS)"},
      {"status unknown", {{}, {}, {}, {}, 255, {}}, "Unknown", "0 MB", "Unknown"},
      {"status out of range", {{}, {}, {}, {}, 3, {}}, "Unknown", "0 MB", "Unknown"},
  };
  for (const auto& c : cases) {
    SnapshotMachine m;
    m.SetHardware(c.facts);
    EXPECT_EQ(GetGpuName(m), c.gpu) << c.why;
    EXPECT_EQ(GetRamTotal(m), c.ram) << c.why;
    EXPECT_EQ(GetPowerSource(m), c.power) << c.why;
  }
}

struct PageFileCase {
  const char* why;
  std::optional<platform::RegValue> existing;                // ExistingPageFiles
  std::optional<platform::RegValue> paging;                  // PagingFiles
  std::vector<std::pair<const char*, std::uint64_t>> sizes;  // what GetCompressedFileSize measures
  std::optional<PerformanceInfo> performance;
  const char* want;
};

TEST(PageFileInfo, EveryPathOfTheSizeAndEachFileOnItsOwn) {
  constexpr std::uint64_t kMb = 1 << 20;
  // Multiplied by the 4096 in the third place, those 2'097'152 pages are 8'589'934'592 bytes, the
  // 8192 MB the estimate case expects.
  const PerformanceInfo eightGbCommit{6'291'456, 4'194'304, 4096};  // 2'097'152 pages more than RAM
  const PageFileCase cases[] = {
      {"existing file measured",
       MultiSz({"\\??\\C:\\pagefile.sys"}),
       {},
       {{"C:\\pagefile.sys", 2'684'354'560}},
       {},
       "2560 MB (C:\\pagefile.sys)"},
      {"configured initial size", {}, MultiSz({"C:\\pagefile.sys 1536 3072"}), {}, {}, "1536 MB (C:\\pagefile.sys)"},
      {"configured 0 0: measured, plus 33",
       {},
       MultiSz({"C:\\pagefile.sys 0 0"}),
       {{"C:\\pagefile.sys", 2048 * kMb}},
       {},
       "2081 MB (C:\\pagefile.sys)"},
      {"both values missing", {}, {}, {}, eightGbCommit, "No Pagefile found!"},
      {"an empty ExistingPageFiles falls back to PagingFiles",
       MultiSz({}),
       MultiSz({"C:\\pagefile.sys 1024 2048"}),
       {},
       {},
       "1024 MB (C:\\pagefile.sys)"},
      {"not measurable: commit limit minus RAM",
       MultiSz({"\\??\\C:\\pagefile.sys"}),
       {},
       {},
       eightGbCommit,
       "8192 MB (C:\\pagefile.sys)"},
      {"not measurable, no performance information",
       MultiSz({"\\??\\C:\\pagefile.sys"}),
       {},
       {},
       {},
       "System Managed (C:\\pagefile.sys)"},
      {"system managed on every drive", {}, MultiSz({"?:\\pagefile.sys"}), {}, {}, "System Managed (?:\\pagefile.sys)"},
      {"configured 0 0, not measurable: the second piece",
       {},
       MultiSz({"C:\\pagefile.sys 0 0"}),
       {},
       {},
       "System Managed (C:\\pagefile.sys)"},
      {"existing without the native prefix",
       MultiSz({"C:\\pagefile.sys"}),
       {},
       {{"C:\\pagefile.sys", 512 * kMb}},
       {},
       "512 MB (C:\\pagefile.sys)"},
      {"runs of blanks between the pieces",
       {},
       MultiSz({"  C:\\pagefile.sys   768   1536 "}),
       {},
       {},
       "768 MB (C:\\pagefile.sys)"},
      {"size rounds halves to even (1.5)",
       MultiSz({"\\??\\C:\\p.sys"}),
       {},
       {{"C:\\p.sys", 3 * kMb / 2}},
       {},
       "2 MB (C:\\p.sys)"},
      {"size rounds halves to even (2.5)",
       MultiSz({"\\??\\C:\\p.sys"}),
       {},
       {{"C:\\p.sys", 5 * kMb / 2}},
       {},
       "2 MB (C:\\p.sys)"},
      {"a REG_SZ value is no multi-string",
       Sz("\\??\\C:\\pagefile.sys"),
       {},
       {{"C:\\pagefile.sys", kMb}},
       {},
       "No Pagefile found!"},
      {"two existing files, each measured",
       MultiSz({"\\??\\C:\\pagefile.sys", "\\??\\D:\\pagefile.sys"}),
       {},
       {{"C:\\pagefile.sys", 2560 * kMb}, {"D:\\pagefile.sys", 4096 * kMb}},
       eightGbCommit,
       "2560 MB (C:\\pagefile.sys), 4096 MB (D:\\pagefile.sys)"},
      // The commit limit covers every page file together: no estimate for one of several.
      {"two existing files, one not measurable",
       MultiSz({"\\??\\C:\\pagefile.sys", "\\??\\D:\\pagefile.sys"}),
       {},
       {{"C:\\pagefile.sys", 2560 * kMb}},
       eightGbCommit,
       "2560 MB (C:\\pagefile.sys), System Managed (D:\\pagefile.sys)"},
      {"two configured files",
       {},
       MultiSz({"C:\\pagefile.sys 1024 2048", "D:\\pagefile.sys 0 0"}),
       {{"D:\\pagefile.sys", 1024 * kMb}},
       {},
       "1024 MB (C:\\pagefile.sys), 1057 MB (D:\\pagefile.sys)"},
      {"blank lines between files",
       MultiSz({"\\??\\C:\\pagefile.sys", " ", "\\??\\D:\\pagefile.sys"}),
       {},
       {{"C:\\pagefile.sys", kMb}, {"D:\\pagefile.sys", 2 * kMb}},
       {},
       "1 MB (C:\\pagefile.sys), 2 MB (D:\\pagefile.sys)"},
  };
  for (const auto& c : cases) {
    SnapshotMachine m;
    if (c.existing) SetHklm(m, kMemoryKey, "ExistingPageFiles", *c.existing);
    if (c.paging) SetHklm(m, kMemoryKey, "PagingFiles", *c.paging);
    for (const auto& [path, bytes] : c.sizes) m.SetCompressedFileSize(path, bytes);
    platform::HardwareFacts facts;
    facts.performance = c.performance;
    m.SetHardware(facts);
    EXPECT_EQ(GetPageFileInfo(m), c.want) << c.why;
  }
}

// Values follow a fixed order, joined by CRLF with a blank line between groups and none after the
// last. The first enclosure's low word 2 decides Unknown though a desktop row follows, yet both
// enclosure rows are pumped. Vendor and model each read the one board row, since the registry is
// empty.
TEST(BuildHwInfo, EveryLineInOrderAndThePumpAfterEachWmiRow) {
  SnapshotMachine m;
  m.AddBaseBoard({"Intel Corporation", "Base Board"});
  m.AddEnclosure({std::vector<std::uint32_t>{0x010E0002}});
  m.AddEnclosure({std::vector<std::uint32_t>{3}});
  int pumped = 0;
  EXPECT_EQ(BuildHwInfo(m, [&pumped] { ++pumped; }),
            "MB Vendor: INTEL\r\nMB Model: Base Board\r\n\r\n"
            "BIOS Date: Unknown\r\n\r\n"
            "CHASSIS: Unknown\r\n\r\n"
            "CPU Name: Unknown\r\nCPU Count: Unknown\r\nCPU Speed: Unknown\r\n\r\n"
            "GPU Name: Unknown\r\n\r\n"
            "RAM Total: 0 MB\r\n\r\n"
            "PAGE File: No Pagefile found!\r\n\r\n"
            "POWER Mode: Unknown");
  EXPECT_EQ(pumped, 1 + 1 + 2) << "vendor and model read the board, the chassis both enclosures";
}

}  // namespace
}  // namespace runvane::sysinfo
