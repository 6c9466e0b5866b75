// The ODBC detector: localised names, file-mask suffixes, the uninstall-name
// clean-up, architecture marks, and which lists each kind of Windows reads.
#include "detect/odbc.h"

#include <gtest/gtest.h>

#include "detect_fixture.h"
#include "tests/support/name_case.h"

namespace runvane::detect {
namespace {

using namespace testing;
using runvane::testing::NameCase;

// Each table suffix, with its leading blank, is cut wherever it occurs, one suffix at a time in
// table order, and the result is then trimmed. Matching is exact, so "(*.MDB)" stays, and so does
// a mask with no blank before it.
TEST(CleanOdbcDriverName, RemovesFileMaskSuffixes) {
  const NameCase cases[] = {
      {"Access, both masks", "Microsoft Access Driver (*.mdb, *.accdb)", "Microsoft Access Driver"},
      {"Excel, four masks", "Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)", "Microsoft Excel Driver"},
      {"text, comma", "Microsoft Text Driver (*.txt, *.csv)", "Microsoft Text Driver"},
      {"text, semicolon", "Microsoft Text Driver (*.txt; *.csv)", "Microsoft Text Driver"},
      {"dBase, three masks", "Microsoft dBase Driver (*.dbf, *.ndx, *.mdx)", "Microsoft dBase Driver"},
      {"Access, old mask", "Microsoft Access Driver (*.mdb)", "Microsoft Access Driver"},
      {"dBase, one mask", "Microsoft dBase Driver (*.dbf)", "Microsoft dBase Driver"},
      {"Excel, one mask", "Microsoft Excel Driver (*.xls)", "Microsoft Excel Driver"},
      {"Paradox", "Microsoft Paradox Driver (*.db)", "Microsoft Paradox Driver"},
      {"Paradox with the blank", "Microsoft Paradox Driver (*.db )", "Microsoft Paradox Driver"},
      {"no suffix", "SQL Server", "SQL Server"},
      {"suffix tests are case-sensitive", "Microsoft Access Driver (*.MDB)", "Microsoft Access Driver (*.MDB)"},
      {"every occurrence, anywhere", "Driver (*.mdb) for (*.mdb) files", "Driver for files"},
      {"a mask without its blank stays", "Microsoft Excel Driver(*.xls)", "Microsoft Excel Driver(*.xls)"},
      // " (*.mdb)" goes first and leaves " (*.xls)" for its later turn.
      {"table order", "Odd Driver (*.xls (*.mdb))", "Odd Driver"},
      // " (*.db)" runs before " (*.db )": nothing joins up afterwards.
      {"one pass per suffix", "Odd (*.db (*.db))", "Odd (*.db)"},
      {"trimmed", "  SQL Server  ", "SQL Server"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanOdbcDriverName(c.name), c.want) << c.why;
}

// Localised driver names are recognised by fragments matched in any letter case, as the upper-case
// Text case shows. English driver names and plain connector names do not count as localised.
TEST(IsLocalisedOdbcName, FragmentsIgnoreCase) {
  const std::pair<const char*, bool> cases[] = {
      {"Microsoft Access-Treiber (*.mdb)", true},
      {"Microsoft Excel-Treiber (*.xls)", true},
      {"Microsoft dBase-Treiber (*.dbf)", true},
      {"MICROSOFT TEXT-TREIBER (*.TXT; *.CSV)", true},
      {"Driver do Microsoft Access (*.mdb)", true},
      {"Driver da Microsoft para arquivos texto (*.txt; *.csv)", true},
      {"Driver Microsoft Paradox (*.db )", true},
      {"driver para o Microsoft Visual FoxPro", true},
      {"Microsoft Access Driver (*.mdb, *.accdb)", false},
      {"Microsoft ODBC Driver 17 for SQL Server", false},
      {"SQL Server", false},
  };
  for (const auto& [name, localised] : cases) EXPECT_EQ(IsLocalisedOdbcName(name), localised) << name;
}

// Only names containing ODBC in any letter case are kept, and localised ones give "". One pass
// turns each double blank into one, then " (remove only)" is cut exactly and the name is trimmed.
// For example, "Old ODBC Pack  (remove only)" squeezes to "Old ODBC Pack (remove only)" and then
// loses the suffix. File masks are not cut here.
TEST(OdbcUninstallName, SelectsOdbcAndCleansOnce) {
  const NameCase cases[] = {
      {"connector", "Microsoft ODBC Driver 17 for SQL Server", "Microsoft ODBC Driver 17 for SQL Server"},
      {"selection ignores case", "mysql connector/odbc 8.0", "mysql connector/odbc 8.0"},
      {"two blanks become one", "PostgreSQL  ODBC  Driver(x64)", "PostgreSQL ODBC Driver(x64)"},
      {"one pass: three blanks leave two", "SQLite3 ODBC   Driver", "SQLite3 ODBC  Driver"},
      {"remove only", "MariaDB ODBC Driver 3.1 (remove only)", "MariaDB ODBC Driver 3.1"},
      {"remove only is case-sensitive", "MariaDB ODBC Driver 3.1 (Remove Only)",
       "MariaDB ODBC Driver 3.1 (Remove Only)"},
      {"two blanks squeezed before remove only", "Old ODBC Pack  (remove only)", "Old ODBC Pack"},
      {"file masks stay in this pass", "SQLite3 ODBC Driver (*.db)", "SQLite3 ODBC Driver (*.db)"},
      {"trimmed", " Firebird ODBC Driver ", "Firebird ODBC Driver"},
      {"localised connector skipped", "ODBC-Treiber für Firebird", ""},
      {"no ODBC", "Microsoft SQL Server 2019", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OdbcUninstallName(c.name), c.want) << c.why;
}

// On 64-bit Windows the path decides: the 32-bit view's driver list and uninstall root mark "
// (x86)", and the other paths tried mark " (x64)". On 32-bit Windows both paths tried give "
// (x86)".
TEST(OdbcArchMark, ByViewOnSixtyFourBitAlwaysX86OnThirtyTwo) {
  EXPECT_EQ(OdbcArchMark(true, kOdbcDriverList), " (x64)");
  EXPECT_EQ(OdbcArchMark(true, kOdbcDriverList32), " (x86)");
  EXPECT_EQ(OdbcArchMark(true, kUninstallRoot), " (x64)");
  EXPECT_EQ(OdbcArchMark(true, kUninstallRoot32), " (x86)");
  EXPECT_EQ(OdbcArchMark(true, "SOFTWARE\\wow6432node\\ODBC"), " (x64)");  // the view test is case-sensitive
  EXPECT_EQ(OdbcArchMark(false, kOdbcDriverList), " (x86)");
  EXPECT_EQ(OdbcArchMark(false, kUninstallRoot), " (x86)");
}

// Writes a value named after the driver under the list key in HKLM, with the state as its data, in
// the shape the detector reads.
void AddDriver(platform::SnapshotMachine& m, std::string_view list, std::string_view name, platform::RegValue state) {
  m.Registry().SetValue(kHklm, list, name, std::move(state));
}

// Only text values reading "installed" in some letter case count. An expandable string, a DWORD,
// empty or other text, and a trailing blank all drop the driver.
TEST(DetectOdbcDrivers, InstalledStateInAnyCaseOnlyAsText) {
  platform::SnapshotMachine m;
  m.SetWow64(true);
  AddDriver(m, kOdbcDriverList, "A Driver", Sz("Installed"));
  AddDriver(m, kOdbcDriverList, "B Driver", Sz("INSTALLED"));
  AddDriver(m, kOdbcDriverList, "C Driver", Sz("Not Installed"));
  AddDriver(m, kOdbcDriverList, "D Driver", Sz(""));
  AddDriver(m, kOdbcDriverList, "E Driver", ExpandSz("Installed"));
  AddDriver(m, kOdbcDriverList, "F Driver", Dword(1));
  AddDriver(m, kOdbcDriverList, "G Driver", Sz("installed "));
  // Only the two accepted names come out, each with the x64 mark of the native list.
  EXPECT_EQ(Lines(DetectOdbcDrivers, m), (std::vector<std::string>{"A Driver (x64)", "B Driver (x64)"}));
}

// On 64-bit Windows both driver lists and both uninstall roots are read, and each line carries its
// view's mark. Masks are cleaned away and the localised driver in the 32-bit list gives no line.
// SQL Server appears once per view because the marks differ.
TEST(DetectOdbcDrivers, SixtyFourBitReadsBothViewsWithTheirMarks) {
  platform::SnapshotMachine m;
  m.SetWow64(true);
  AddDriver(m, kOdbcDriverList, "Microsoft Access Driver (*.mdb, *.accdb)", Sz("Installed"));
  AddDriver(m, kOdbcDriverList, "SQL Server", Sz("Installed"));
  AddDriver(m, kOdbcDriverList32, "Microsoft Text Driver (*.txt; *.csv)", Sz("Installed"));
  AddDriver(m, kOdbcDriverList32, "Microsoft Paradox Driver (*.db )", Sz("Installed"));
  AddDriver(m, kOdbcDriverList32, "Microsoft Access-Treiber (*.mdb)", Sz("Installed"));
  AddDriver(m, kOdbcDriverList32, "SQL Server", Sz("Installed"));
  AddUninstall(m, kHklm, kUninstallRoot, "{1}", "Microsoft ODBC Driver 17 for SQL Server");
  AddUninstall(m, kHklm, kUninstallRoot32, "{2}", "MySQL Connector/ODBC 8.0");
  // Compared with Sorted, so only the lines and their count are checked, not their order.
  EXPECT_EQ(Lines(DetectOdbcDrivers, m),
            Sorted({"Microsoft Access Driver (x64)", "Microsoft Text Driver (x86)", "Microsoft Paradox Driver (x86)",
                    "SQL Server (x64)", "SQL Server (x86)", "Microsoft ODBC Driver 17 for SQL Server (x64)",
                    "MySQL Connector/ODBC 8.0 (x86)"}));
}

// With WOW64 off, only the native driver list and uninstall root are read, and both lines get "
// (x86)".
TEST(DetectOdbcDrivers, ThirtyTwoBitReadsNoWow6432NodeKeyAndMarksAllX86) {
  platform::SnapshotMachine m;
  m.SetWow64(false);
  AddDriver(m, kOdbcDriverList, "Microsoft Access Driver (*.mdb)", Sz("Installed"));
  AddUninstall(m, kHklm, kUninstallRoot, "{1}", "psqlODBC");
  // Keys of that name can exist on 32-bit Windows (left by careless setups);
  // they are not the 32-bit view there and are not read.
  AddDriver(m, kOdbcDriverList32, "Stray Driver", Sz("Installed"));
  AddUninstall(m, kHklm, kUninstallRoot32, "{2}", "Stray ODBC Connector");
  EXPECT_EQ(Lines(DetectOdbcDrivers, m), (std::vector<std::string>{"Microsoft Access Driver (x86)", "psqlODBC (x86)"}));
}

// Lines repeat across passes but not within one. The two Access names clean to one line in the
// driver list. The two uninstall names, one with a double blank, squeeze to one line in the
// uninstall pass, which still repeats the driver list's SQLite3 line.
TEST(DetectOdbcDrivers, OneLinePerPassRepeatsAcrossPassesLeftToTheScanRun) {
  platform::SnapshotMachine m;
  m.SetWow64(true);
  // Two names cleaning to one line in one driver list: one line.
  AddDriver(m, kOdbcDriverList, "Microsoft Access Driver (*.mdb)", Sz("Installed"));
  AddDriver(m, kOdbcDriverList, "Microsoft Access Driver (*.mdb, *.accdb)", Sz("Installed"));
  // The same line from the driver list and from an uninstall entry: two.
  AddDriver(m, kOdbcDriverList, "SQLite3 ODBC Driver", Sz("Installed"));
  AddUninstall(m, kHklm, kUninstallRoot, "{1}", "SQLite3 ODBC Driver");
  AddUninstall(m, kHklm, kUninstallRoot, "{2}", "SQLite3  ODBC Driver");
  EXPECT_EQ(Lines(DetectOdbcDrivers, m),
            (std::vector<std::string>{"Microsoft Access Driver (x64)", "SQLite3 ODBC Driver (x64)",
                                      "SQLite3 ODBC Driver (x64)"}));
}

}  // namespace
}  // namespace runvane::detect
