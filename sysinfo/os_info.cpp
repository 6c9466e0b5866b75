/*
 * Builds the operating-system text of the info box from values under the CurrentVersion registry
 * key and from the machine's version, clock, time-zone, locale and hardware facts. Each Get
 * function reads its facts from the Machine and passes them to a plain rule function
 * (ProductNameText, EditionText, ServicePackText, FormatUptime) or to the local-time helpers, so
 * the rules can be tested without a machine. BuildOsInfo calls the Get functions in a fixed order
 * and joins their results. A missing or failed reading in these functions becomes a text such as
 * "Unknown", "None" or "No" rather than an error.
 */
#include "sysinfo/os_info.h"

#include "common/text.h"
#include "platform/architecture.h"
#include "platform/os_version.h"
#include "platform/registry.h"
#include "sysinfo/info_text.h"
#include "sysinfo/local_time.h"

namespace runvane::sysinfo {
namespace {

using platform::RegReadDword;
using platform::RegReadString;
using platform::RegRoot;

// Key under the local-machine root that holds ProductName, EditionID, CSDVersion and InstallDate.
constexpr std::string_view kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
// Shared fallback text for any value that cannot be read or mapped.
constexpr std::string_view kUnknown = "Unknown";
// Windows 11 keeps "Windows 10" in its product name; its builds start here.
constexpr std::uint32_t kFirstWin11Build = 22000;
// 1899-12-30 00:00:00, day 0 of the date type: a boot at or before it is no date.
constexpr std::int64_t kDateZeroMs = -2'209'161'600'000;

// Windows 2000, XP and Server 2003 (5.0 to 5.2) by their version record;
// the first row that fits decides. Product type 0 and suite bit 0 fit all.
struct SuiteEditionRow {
  // Minor version, 0 to 2, that the row applies to; the caller checks for major 5.
  std::uint32_t minor;
  std::uint8_t productType;  // 1: workstation
  // Bit that must be set in the record's suite mask, unless the row has 0 here.
  std::uint16_t suiteBit;
  std::string_view text;
};
// Each minor version ends with a catch-all row, so every 5.0 to 5.2 record finds a row. Example:
// XP (5.1) with suite mask 0x0040 fails the 0x0200 test of "Home Edition" and takes "Embedded";
// with mask 0x0200 it stops at "Home Edition".
constexpr SuiteEditionRow kSuiteEditions[] = {
    {0, 1, 0, "Professional"},              // Windows 2000
    {0, 0, 0x0080, "Datacenter Server"},    //   datacenter
    {0, 0, 0x0002, "Advanced Server"},      //   enterprise
    {0, 0, 0, "Server"},                    //
    {1, 0, 0x0200, "Home Edition"},         // Windows XP: personal
    {1, 0, 0x0040, "Embedded"},             //   embedded
    {1, 0, 0, "Professional"},              //
    {2, 1, 0, "Professional x64 Edition"},  // 5.2: XP x64 and Server 2003
    {2, 0, 0x0080, "Datacenter Edition"},   //   datacenter
    {2, 0, 0x0002, "Enterprise Edition"},   //   enterprise
    {2, 0, 0x0400, "Web Edition"},          //   blade
    {2, 0, 0, "Standard Edition"},          //
};

// Lower-cased "EditionID" to the Windows product-type number.
struct EditionKeyRow {
  // In kEditionKeys, a lower-case key that must equal the ID exactly. In kProductNameWords, a word
  // looked for in ProductName without regard to case.
  std::string_view key;
  // Product-type code, turned into display text through kEditionNames.
  int code;
};
// clang-format off
constexpr EditionKeyRow kEditionKeys[] = {
    {"ultimate", 1},
    {"homebasic", 2},
    {"homepremium", 3},
    {"enterprise", 4},
    {"homebasicn", 5},
    {"business", 6},
    {"starter", 11},
    {"professional", 48},
    {"professionaln", 49},
    {"embedded", 65},
    {"core", 101},
    {"education", 121},
    {"educationn", 122},
    {"enterprises", 125},
    {"enterprisesn", 126},
    {"professionals", 127},
    {"professionalsn", 128},
    {"iotenterprise", 188},
    {"iotenterprises", 191},
};
// clang-format on

// Without an "EditionID": words of "ProductName", each later match
// replacing an earlier one ("Windows Vista (TM) Home Premium" -> 3).
// clang-format off
constexpr EditionKeyRow kProductNameWords[] = {
    {"Ultimate", 1},
    {"Home Basic", 2},
    {"Home Premium", 3},
    {"Enterprise", 4},
    {"Professional", 48},
    {"Starter", 11},
};
// clang-format on

struct EditionNameRow {
  int code;
  std::string_view text;
};
// A code with no row here comes out as "Unknown" through EditionName.
constexpr EditionNameRow kEditionNames[] = {
    {1, "Ultimate"},
    {2, "Home Basic"},
    {3, "Home Premium"},
    {4, "Enterprise"},
    {5, "Home Basic N"},
    {6, "Business"},
    {11, "Starter"},
    {48, "Professional"},
    {49, "Professional N"},
    {65, "Embedded"},
    {101, "Core"},
    {121, "Education"},
    {122, "Education N"},
    {125, "Enterprise S (LTSC)"},
    {126, "Enterprise SN (LTSC)"},
    {127, "Professional S (LTSB)"},
    {128, "Professional SN (LTSB)"},
    {188, "IoT Enterprise"},
    {191, "IoT Enterprise S"},
};

// Linear lookup. Code 0, which EditionText uses when nothing matched, has no row and so gives
// "Unknown".
std::string EditionName(int code) {
  for (const EditionNameRow& row : kEditionNames) {
    if (row.code == code) return std::string(row.text);
  }
  return std::string(kUnknown);
}

// "Windows 10 Enterprise LTSC 2019" -> "Windows 10 Enterprise LTSC": a year
// 2000..2099 among the last six characters goes with what follows it.
std::string WithoutLtscYear(const std::string& name) {
  // Works on UTF-16 units, so the six-position window and the cut fall on UTF-16 units rather than
  // inside a multi-byte UTF-8 sequence.
  const std::u16string p = Utf8ToUtf16(name);
  for (std::size_t i = 0; i + 4 <= p.size(); ++i) {
    // Only start positions from size-6 to size-4 are tried. A year may therefore be followed by up
    // to two more units, as in "LTSC 2019 x".
    if (i + 6 < p.size()) continue;
    int year = 0;
    bool digits = true;
    for (std::size_t k = i; k < i + 4; ++k) {
      digits = digits && p[k] >= u'0' && p[k] <= u'9';
      // The sum is built even for non-digits, but it is only used when all four units were digits.
      year = year * 10 + (p[k] - u'0');
    }
    // Everything from the year on is dropped, and the space left before it is trimmed.
    if (digits && year >= 2000 && year <= 2099) return TrimSpaces(Utf16ToUtf8(p.substr(0, i)));
  }
  // No year in the last six positions: the name is returned unchanged.
  return name;
}

std::string Plural(std::int64_t count, std::string_view unit) {
  // Only counts above 1 get the plural "s": 0 gives "0 Day", 1 gives "1 Hour", 2 gives "2
  // Minutes".
  return std::to_string(count) + " " + std::string(unit) + (count > 1 ? "s" : "");
}

// Milliseconds since Windows started: the 64-bit count where Windows has it
// (Vista on), since the 32-bit one wraps after 49.7 days.
std::optional<std::uint64_t> Ticks(const platform::ClockFacts& clock) {
  // The 64-bit count is preferred whenever it is present.
  if (clock.tickCount64) return clock.tickCount64;
  if (clock.tickCount32) return *clock.tickCount32;
  return std::nullopt;
}

}  // namespace

std::string ProductNameText(std::string_view productName, std::uint32_t build) {
  // A blank or all-space name becomes "Unknown". Any other name goes on untrimmed and is trimmed
  // at the end.
  std::string p = TrimSpaces(productName).empty() ? std::string(kUnknown) : std::string(productName);
  // Replaced without regard to case at build 22000 and above. A build of 0 (version unknown) keeps
  // "Windows 10".
  if (build >= kFirstWin11Build) p = ReplaceAllNoCase(p, "Windows 10", "Windows 11");
  // The LTSC check runs after the rename, so a renamed name is cut the same way.
  if (ContainsNoCase(p, "LTSC")) p = WithoutLtscYear(p);
  p = ReplaceAll(p, "\u00AE", "");  // ®
  p = ReplaceAll(p, "\u2122", "");  // ™
  // substr(0, 10) on a view clamps its length, so a name shorter than ten characters is compared
  // whole and never matches.
  if (EqualsNoCase(std::string_view(p).substr(0, 10), "Microsoft ")) p = TrimSpaces(p.substr(10));
  // Removing the marks and the prefix can leave doubled or edge spaces, so the name goes through
  // SqueezeSpaces and TrimSpaces last.
  return TrimSpaces(SqueezeSpaces(p));
}

std::string EditionText(const VersionExInfo& version, std::string_view editionId, std::string_view productName) {
  // Only Windows 2000, XP and Server 2003 use the suite table. Because each of these minors has a
  // catch-all row, these versions always return from this loop.
  if (version.major == 5 && version.minor <= 2) {
    for (const SuiteEditionRow& row : kSuiteEditions) {
      if (row.minor != version.minor) continue;
      if (row.productType != 0 && row.productType != version.productType) continue;
      if (row.suiteBit != 0 && (version.suiteMask & row.suiteBit) == 0) continue;
      return std::string(row.text);
    }
  }
  const std::string id = TrimSpaces(editionId);
  // An EditionID shorter than three characters counts as absent, and the product name decides
  // instead.
  if (CharacterCount(id) >= 3) {
    const std::string key = ToLower(id);
    for (const EditionKeyRow& row : kEditionKeys) {
      // A known ID maps through its code: "ProfessionalN" lower-cases to "professionaln", which is
      // code 49, shown as "Professional N".
      if (row.key == key) return EditionName(row.code);
    }
    return id;  // ServerStandard, CoreSingleLanguage: as the registry has it
  }
  // Code 0 has no name, so a product name holding none of the words gives "Unknown".
  int code = 0;
  for (const EditionKeyRow& row : kProductNameWords) {
    if (ContainsNoCase(productName, row.key)) code = row.code;
  }
  return EditionName(code);
}

std::string ServicePackText(std::string_view csdVersion) {
  const std::string s = TrimSpaces(csdVersion);
  // A text shorter than three characters, including an empty one, counts as no service pack.
  if (CharacterCount(s) < 3) return "None";
  // Spaces are squeezed first, so the single-space pattern "Service Pack " can match.
  return ReplaceAll(SqueezeSpaces(s), "Service Pack ", "SP");
}

std::string FormatUptime(std::int64_t seconds) {
  // Zero and negative counts give "Unknown"; GetUptimeText passes 0 when it has no clock reading.
  if (seconds <= 0) return std::string(kUnknown);
  // Worked example: 90061 seconds gives 90061/86400 = 1 day, 3661/3600 = 1 hour, 61/60 = 1 minute
  // and 1 second, shown as "1 Day, 1 Hour, 1 Minute, 1 Second".
  return Plural(seconds / 86400, "Day") + ", " + Plural(seconds % 86400 / 3600, "Hour") + ", " +
         Plural(seconds % 3600 / 60, "Minute") + ", " + Plural(seconds % 60, "Second");
}

std::string GetOsProductName(const Machine& m) {
  // Without a version record the build counts as 0, so no Windows 11 rename happens.
  const auto version = m.QueryOsVersion();
  return ProductNameText(RegReadString(m, RegRoot::LocalMachine, kCurrentVersionKey, "ProductName"),
                         version ? version->build : 0);
}

std::string GetOsEdition(const Machine& m) {
  // A failed call leaves the record zero: version 0.0 goes by the registry.
  return EditionText(m.Os().versionEx.value_or(VersionExInfo{}),
                     RegReadString(m, RegRoot::LocalMachine, kCurrentVersionKey, "EditionID"),
                     RegReadString(m, RegRoot::LocalMachine, kCurrentVersionKey, "ProductName"));
}

std::string GetServicePackText(const Machine& m) {
  return ServicePackText(RegReadString(m, RegRoot::LocalMachine, kCurrentVersionKey, "CSDVersion"));
}

std::string GetInstallDateText(const Machine& m) {
  // Seconds since 1970-01-01 UTC in a REG_DWORD, which is unsigned.
  const auto seconds =
      static_cast<std::uint32_t>(RegReadDword(m, RegRoot::LocalMachine, kCurrentVersionKey, "InstallDate"));
  // A missing value reads as 0 and gives "Unknown".
  if (seconds == 0) return std::string(kUnknown);
  // seconds * 1000LL widens before it multiplies, so the largest 32-bit count still fits. The
  // local time uses the zone rules in force at the install moment.
  const auto local = UtcToLocal(FromEpochMilliseconds(seconds * 1000LL), m.Os().timeZone);
  return FormatDateTime(local, m.Locale());
}

// When the hypervisor fact is missing, the machine counts as not virtual.
bool IsVirtualMachine(const Machine& m) { return m.Hardware().hypervisorPresent.value_or(false); }

std::string GetLastBootText(const Machine& m) {
  const platform::ClockFacts clock = m.Clock();
  const std::optional<std::uint64_t> ticks = Ticks(clock);
  // Both the current UTC time and an uptime count are needed to place the boot.
  if (!clock.utcNow || !ticks) return std::string(kUnknown);
  // Boot moment = current UTC time minus the milliseconds since start.
  const std::int64_t bootMs = ToEpochMilliseconds(*clock.utcNow) - static_cast<std::int64_t>(*ticks);
  // Whole seconds, so that two readings of one boot agree.
  const std::int64_t bootSecondMs = bootMs - ((bootMs % 1000) + 1000) % 1000;
  const auto local = UtcToLocal(FromEpochMilliseconds(bootSecondMs), m.Os().timeZone);
  // The check is made after the conversion, so it applies to the moment as it would be shown.
  if (ToEpochMilliseconds(local) <= kDateZeroMs) return std::string(kUnknown);
  return FormatDateTime(local, m.Locale());
}

std::string GetUptimeText(const Machine& m) {
  const platform::ClockFacts clock = m.Clock();
  // The performance counter is used only with a positive frequency, which rules out dividing by
  // zero.
  if (clock.performanceFrequency && *clock.performanceFrequency > 0 && clock.performanceCounter) {
    // Counter divided by frequency gives seconds, rounded by DivideRoundHalfEven.
    return FormatUptime(DivideRoundHalfEven(*clock.performanceCounter, *clock.performanceFrequency));
  }
  // Otherwise the tick count is used in whole seconds. No tick count gives 0 and so "Unknown".
  return FormatUptime(static_cast<std::int64_t>(Ticks(clock).value_or(0) / 1000));
}

std::string BuildOsInfo(const Machine& m) {
  const std::string crlf = "\r\n";
  std::string text = "Name: " + GetOsProductName(m) + crlf;
  text += "Edition: " + GetOsEdition(m) + crlf;
  text += "Build: " + platform::GetOsVersionString(m) + crlf;
  text += "Service Pack: " + GetServicePackText(m) + crlf;
  text += crlf;
  text += "Architecture: " + std::string(platform::ArchitectureText(platform::GetWindowsArchitecture(m))) + crlf;
  text += crlf;
  text += "Installed on: " + GetInstallDateText(m) + crlf;
  text += crlf;
  text += std::string("Virtual Machine: ") + (IsVirtualMachine(m) ? "Yes" : "No") + crlf;
  text += crlf;
  text += "Last boot: " + GetLastBootText(m) + crlf;
  text += crlf;
  text += "Uptime: " + GetUptimeText(m);
  return text;
}

}  // namespace runvane::sysinfo
