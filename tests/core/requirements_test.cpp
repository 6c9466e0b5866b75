// --require: the expression grammar, how a line splits into name and
// version, version order, and requirements checked against the samples.
#include "scan/requirements.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "platform/snapshot/snapshot_machine.h"
#include "scan/installed_version.h"

namespace runvane {
namespace {

// Loads one sample machine, scans it into lists ordered by that machine's own text comparison, and
// returns the lists.
ScanLists ScanSample(const std::string& name) {
  platform::SnapshotMachine m;
  const auto loaded = platform::LoadSnapshot(std::string(RUNVANE_SAMPLES_DIR) + "/" + name, m);
  // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void.
  EXPECT_TRUE(loaded.ok) << loaded.error;
  ScanLists lists([&m](std::string_view a, std::string_view b) { return m.CompareText(a, b); });
  RunScan(m, lists);
  return lists;
}

TEST(ParseRequirement, ReadsNameAndMinimumOrSaysWhatIsWrong) {
  struct Case {
    const char* text;
    const char* name;     // nullptr: malformed
    const char* minimum;  // nullptr: none
    // A piece the error message must contain.
    const char* errorPart;
  };
  // Spaces around the name and ">=" are trimmed; without ">=" there is no minimum; any other
  // comparison, an empty part, a letter, a trailing dot or a second ">=" is rejected.
  const Case cases[] = {
      {".NET Framework>=4.7.2", ".NET Framework", "4.7.2", ""},
      {"  .NET Runtime >= 8.0 ", ".NET Runtime", "8.0", ""},
      {"Visual C++ 2015-2022 (x64)", "Visual C++ 2015-2022 (x64)", nullptr, ""},
      {"DirectX>=12", "DirectX", "12", ""},
      {"", nullptr, nullptr, "no name"},
      {"   >=4.8", nullptr, nullptr, "no name"},
      {".NET Framework>=", nullptr, nullptr, "no version"},
      {".NET Framework>=4.x", nullptr, nullptr, "numbers separated by dots"},
      {".NET Framework>=4..8", nullptr, nullptr, "numbers separated by dots"},
      {".NET Framework>=4.8.", nullptr, nullptr, "numbers separated by dots"},
      {".NET Framework>=v4", nullptr, nullptr, "numbers separated by dots"},
      {".NET Framework>4.8", nullptr, nullptr, "only comparison is >="},
      {".NET Framework=4.8", nullptr, nullptr, "only comparison is >="},
      {".NET Framework<=4.8", nullptr, nullptr, "only comparison is >="},
      {".NET Framework>=4.8>=5", nullptr, nullptr, "numbers separated by dots"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseRequirement(c.text);
    if (!c.name) {
      EXPECT_FALSE(parsed.requirement) << c.text;
      EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << c.text << ": " << parsed.error;
      // Every error also quotes the whole input in single quotes.
      EXPECT_NE(parsed.error.find(std::string("'") + c.text + "'"), std::string::npos) << parsed.error;
      continue;
    }
    // ASSERT, because the lines after it dereference the requirement.
    ASSERT_TRUE(parsed.requirement) << c.text << ": " << parsed.error;
    EXPECT_EQ(parsed.requirement->name, c.name) << c.text;
    EXPECT_EQ(parsed.requirement->minimum.has_value(), c.minimum != nullptr) << c.text;
    if (c.minimum) {
      EXPECT_EQ(*parsed.requirement->minimum, c.minimum) << c.text;
    }
  }
}

TEST(SplitLineVersion, TakesTheVersionOnlyWhenQualifiersAloneFollow) {
  struct Case {
    const char* line;
    const char* name;
    const char* version;  // nullptr: none
  };
  // The version is split off only when just qualifiers such as SP1, Client, "+" or "(x86)" follow;
  // words like "Targeting Pack" or "Minimum", a year range, "9.0c" or "+9" keep the whole line as
  // the name, and " - " before the version is dropped.
  const Case cases[] = {
      {".NET Framework 4.8", ".NET Framework", "4.8"},
      {".NET Framework 3.5 SP1", ".NET Framework", "3.5"},
      {".NET Framework 4.0 Client", ".NET Framework", "4.0"},
      {".NET Framework 4.5+", ".NET Framework", "4.5"},
      {".NET Runtime 8.0.1 (x86)", ".NET Runtime", "8.0.1"},
      {"Visual C++ 1998 6.0 (x86)", "Visual C++ 1998", "6.0"},
      {"Microsoft Windows Desktop Runtime - 6.0.25", "Microsoft Windows Desktop Runtime", "6.0.25"},
      {"nVIDIA PhysX 9.21.0713", "nVIDIA PhysX", "9.21.0713"},
      {".NET Framework 4.8.1 Targeting Pack", ".NET Framework 4.8.1 Targeting Pack", nullptr},
      {"Visual C++ 2015-2022 (x64)", "Visual C++ 2015-2022 (x64)", nullptr},
      {"Visual C++ 2005 (x86)", "Visual C++", "2005"},
      {"Visual C++ 2012 (x86) Minimum", "Visual C++ 2012 (x86) Minimum", nullptr},
      {"DirectX 12", "DirectX", "12"},
      {"DirectX 9.0c", "DirectX 9.0c", nullptr},
      {"Java 8 Update 391", "Java 8 Update", "391"},
      {"Microsoft ODBC Driver 17 for SQL Server (x64)", "Microsoft ODBC Driver 17 for SQL Server (x64)", nullptr},
      {"Eclipse Temurin JDK with Hotspot 17.0.9+9", "Eclipse Temurin JDK with Hotspot 17.0.9+9", nullptr},
      {"MSXML 4.0 SP3 Parser", "MSXML 4.0 SP3 Parser", nullptr},
      {".NET Framework  Tools", ".NET Framework Tools", nullptr},
      {"4.8", "4.8", nullptr},
  };
  for (const auto& c : cases) {
    const auto split = SplitLineVersion(c.line);
    EXPECT_EQ(split.name, c.name) << c.line;
    EXPECT_EQ(split.version.has_value(), c.version != nullptr) << c.line;
    // Both are checked, so a wrong has_value reports a mismatch instead of dereferencing an empty
    // optional.
    if (c.version && split.version) {
      EXPECT_EQ(*split.version, c.version) << c.line;
    }
  }
}

TEST(CompareVersions, ComparesNumberByNumberWithMissingNumbersAsZero) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Leading zeros do not count ("0713" equals "713"), and the twenty-digit pair exceeds
  // 18446744073709551615, the unsigned 64-bit maximum, so it must still order correctly beyond
  // that range.
  const Case cases[] = {
      {"4.8", "4.8.0", 0},      {"4.8", "4.8.1", -1}, {"4.10", "4.9", 1},
      {"4.7.2", "4.8", -1},     {"8.0.1", "8.0", 1},  {"0713", "713", 0},
      {"10.02.1", "10.2.1", 0}, {"12", "11.9.9", 1},  {"99999999999999999999", "99999999999999999998", 1},
  };
  for (const auto& c : cases) {
    const int got = CompareVersions(c.a, c.b);
    // Only the sign is specified, so the result is reduced to -1, 0 or 1.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    // The reverse order must give the opposite sign.
    const int back = CompareVersions(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(CheckRequirement, AgainstTheSampleMachines) {
  struct Case {
    const char* sample;
    const char* expression;
    bool met;
    const char* detail;  // the meeting line, or what was found
  };
  // Names match without case and with collapsed spaces; with no minimum the first line in list
  // order matches (2.0); otherwise the first line that meets the minimum (3.5 for >=3.5); a name
  // must equal the whole name part, so "Visual C++ 2015-2022" finds nothing.
  const Case cases[] = {
      {"win7-x86", ".NET Framework>=4.8", true, ".NET Framework 4.8"},
      {"win7-x86", ".NET Framework>=4.7.2", true, ".NET Framework 4.8"},
      {"win7-x86", ".NET Framework>=4.8.1", false, "found 2.0, 3.0, 3.5, 4.0, 4.8"},
      {"win7-x86", ".net framework>=3.5", true, ".NET Framework 3.5"},
      {"win7-x86", ".NET Framework", true, ".NET Framework 2.0"},
      {"win7-x86", ".NET Framework 3.5 SP1", true, ".NET Framework 3.5 SP1"},
      {"win7-x86", ".NET Runtime>=8.0", false, "not found"},
      {"win7-x86", "Visual C++ 2015-2019 (x86)", true, "Visual C++ 2015-2019 (x86)"},
      {"win7-x86", "Visual C++ 2015-2022 (x64)", false, "not found"},
      {"win7-x86", "Visual C++ 2015-2019 (x86)>=14", false, "found no version"},
      {"win7-x86", "Visual C++ 1998>=6.0", true, "Visual C++ 1998 6.0 (x86)"},
      {"win7-x86", "DirectX>=11", true, "DirectX 11"},
      {"win7-x86", "DirectX>=12", false, "found 11"},
      {"win7-x86", "Java 7 Update>=80", true, "Java 7 Update 80"},
      {"win10-x64", ".NET Runtime>=8.0", true, ".NET Runtime 8.0.1"},
      {"win10-x64", ".NET Runtime>=8.0.2", false, "found 3.1.32, 6.0.25, 8.0.1"},
      {"win10-x64", ".NET Framework>=4.8.1", false, "found 1.1, 2.0, 3.0, 3.5, 4.0, 4.8"},
      {"win10-x64", "Visual C++ 2015-2022 (x64)", true, "Visual C++ 2015-2022 (x64)"},
      {"win10-x64", "visual c++ 2015-2022  (X64)", true, "Visual C++ 2015-2022 (x64)"},
      {"win10-x64", "Visual C++ 2015-2022", false, "not found"},
      {"win10-x64", "GPL Ghostscript>=10.2", true, "GPL Ghostscript 10.02.1"},
      {"win10-x64", "MySQL Connector/ODBC>=8", true, "MySQL Connector/ODBC 8.0 (x64)"},
      {"win2000-x86", ".NET Framework>=3.0", false, "found 1.0, 1.1, 2.0"},
      {"win2000-x86", ".NET Runtime", false, "not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sample) + ": " + c.expression);
    // Each case scans its sample again, so no case sees lists changed by another.
    const auto lists = ScanSample(c.sample);
    const auto parsed = ParseRequirement(c.expression);
    ASSERT_TRUE(parsed.requirement) << parsed.error;
    const auto result = CheckRequirement(*parsed.requirement, lists);
    EXPECT_EQ(result.met, c.met);
    // A met check reports the matching line, an unmet one what was found.
    EXPECT_EQ(c.met ? result.matchedLine : result.found, c.detail);
    // The versions found, as a list: what the runtime check shows instead.
    const std::string detail = c.detail;
    // Only an unmet check that found versions lists them.
    const bool listsVersions = !c.met && detail != "not found" && detail != "found no version";
    // result.versions is the same list the "found" text joins with commas.
    EXPECT_EQ(result.versions.empty() ? "" : "found " + Join(result.versions, ", "), listsVersions ? detail : "");
  }
}

// A line without a version of its own is held to that of the installed
// entry behind it (its DisplayVersion), as --require and the runtime check do.
TEST(CheckRequirement, VisualCppLinesTakeTheVersionOfTheirInstalledEntry) {
  platform::SnapshotMachine m;
  const auto loaded = platform::LoadSnapshot(std::string(RUNVANE_SAMPLES_DIR) + "/win10-x64", m);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  ScanLists lists([&m](std::string_view a, std::string_view b) { return m.CompareText(a, b); });
  // Evidence is switched on for every category before the scan fills the lists that
  // InstalledVersions reads.
  for (const CategoryInfo& c : Categories()) lists[c.category].KeepEvidence(true);
  RunScan(m, lists);
  const InstalledVersionOf installed = InstalledVersions(m, lists);
  struct Case {
    const char* expression;
    bool met;
    const char* detail;  // the version met with, or what was found
  };
  // The detail of a met case is the version met with, here the installed entry's rather than
  // anything in the line.
  const Case cases[] = {
      {"Visual C++ 2015-2022 (x64)>=14.30", true, "14.38.33130.0"},
      {"Visual C++ 2015-2022 (x64)>=14.40", false, "found 14.38.33130.0"},
      {"Visual C++ 2022 (x64) Minimum>=14.38.33130", true, "14.38.33130"},
      // No DisplayVersion: the version the DisplayName ends in, the highest of two entries.
      {"Visual C++ 2008 (x64)>=9.0", true, "9.0.30729.6161"},
      {"Visual C++ 2005 (x64)>=8.0", false, "found no version"},
      {"Visual C++ 2015-2022 (x64)", true, "14.38.33130.0"},
      {".NET Framework>=4.8", true, "4.8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // This overload takes the installed versions; the parse is expected to succeed for every
    // expression here.
    const auto result = CheckRequirement(*ParseRequirement(c.expression).requirement, lists, installed);
    EXPECT_EQ(result.met, c.met);
    EXPECT_EQ(c.met ? result.version : result.found, c.detail);
  }
  // Without the installed entries, such a line has no version at all.
  EXPECT_EQ(CheckRequirement(*ParseRequirement("Visual C++ 2015-2022 (x64)>=14.30").requirement, lists).found,
            "found no version");
}

}  // namespace
}  // namespace runvane
