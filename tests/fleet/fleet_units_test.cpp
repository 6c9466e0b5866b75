// The fleet's pieces that need no server: the SELECT check of `sql`, the
// report check, the output formats, the file walk, the atomic writer, the
// command line's answers without a database, and an older database brought
// up to date.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "common/text.h"
#include "fleet/ingest.h"
#include "fleet/report_check.h"
#include "fleet/report_file.h"
#include "fleet/schema.h"
#include "fleet/select_check.h"
#include "fleet/sql_texts.h"
#include "fleet/table_output.h"
#include "platform/local_files.h"
#include "tests/fleet/fleet_test_support.h"

namespace runvane::fleet_test {
namespace {

// Each case either passes with an empty fault or must give a reason that contains the listed
// fragment. Semicolons inside quotes, E-strings, dollar quotes, line comments and nested block
// comments do not end a statement, and trailing empty statements are allowed. Writes are refused
// even inside parentheses or a WITH, and so is a FOR SHARE row lock.
TEST(FleetSelectCheck, OnlyOneSelectPasses) {
  struct Case {
    const char* sql;
    const char* fault;  // a part of the reason; empty: passes
  };
  const Case cases[] = {
      {"SELECT 1", ""},
      {"  select machine from machines;  ", ""},
      {"WITH x AS (SELECT 1 AS n) SELECT n FROM x", ""},
      {"SELECT 'a;b', \"odd;name\" FROM machines -- ; DELETE\n", ""},
      {"SELECT 'it''s; fine'", ""},
      {"SELECT E'a\\';DELETE' AS x", ""},
      {"SELECT $q$; DELETE $q$", ""},
      {"SELECT /* /* ; */ ; */ 1", ""},
      {"SELECT updated_at FROM x", ""},
      {"SELECT $1", ""},
      {"", "no statement"},
      {"-- only a comment", "no statement"},
      {"DELETE FROM scans", "not DELETE"},
      {"COPY (SELECT 1) TO PROGRAM 'id'", "not COPY"},
      {"VACUUM", "not VACUUM"},
      {"PRAGMA writable_schema = 1", "not PRAGMA"},
      {"ATTACH 'x.db' AS x", "not ATTACH"},
      {"SELECT 1; SELECT 2", "only one statement"},
      {"SELECT 1;;", ""},
      {"SELECT 'open", "not closed"},
      {"SELECT /* open", "not closed"},
      {"SELECT $t$ open", "not closed"},
      {"WITH d AS (INSERT INTO lists VALUES (9, 'x') RETURNING id) SELECT * FROM d", "INSERT is refused"},
      {"SELECT * FROM scans FOR SHARE", "SHARE is refused"},
      {"(SELECT 1)", ""},
      {"(DELETE FROM scans)", "not DELETE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const std::string fault = fleet::SelectFault(c.sql);
    // A fault that starts with a character means the case must fail. Only a substring of the
    // reason is checked, so rewording the rest of a message keeps the test green.
    if (*c.fault) {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    } else {
      EXPECT_EQ(fault, "");
    }
  }
}

// A text passes only if it names a real calendar moment in the exact form YYYY-MM-DDTHH:MM:SSZ, at
// or after the epoch. A passing text must also come back unchanged from UtcTimeText.
TEST(FleetReportCheck, TimesMustBeRealMoments) {
  struct Case {
    const char* text;
    bool ok;
    std::time_t seconds;
  };
  // 2024 is a leap year, so its February 29 passes, and 2026's fails. April 31, hour 24 and minute
  // 60 are refused, and so is a second before the epoch. A space in place of T, or a missing Z, is
  // refused too.
  const Case cases[] = {
      {"2026-12-13T09:30:15Z", true, 1797154215}, {"2024-02-29T00:00:00Z", true, 1709164800},
      {"1970-01-01T00:00:00Z", true, 0},          {"2026-02-29T00:00:00Z", false, 0},
      {"2026-04-31T00:00:00Z", false, 0},         {"9999-99-99T99:99:99Z", false, 0},
      {"2026-12-13T24:00:00Z", false, 0},         {"2026-12-13T23:60:00Z", false, 0},
      {"1969-12-31T23:59:59Z", false, 0},         {"2026-12-13 09:30:15Z", false, 0},
      {"2026-12-13T09:30:15", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // seconds is compared only when the parse succeeds, so failing cases leave its value
    // unchecked.
    std::time_t seconds = 0;
    EXPECT_EQ(fleet::ParseUtcTime(c.text, seconds), c.ok);
    if (c.ok) {
      EXPECT_EQ(seconds, c.seconds);
      EXPECT_EQ(fleet::UtcTimeText(seconds), c.text);
    }
  }
}

// The second argument is a limit in bytes. Letters outside ASCII pass as long as the UTF-8 is
// valid. C0 controls, DEL and C1 controls (U+009B is the pair C2 9B) are named by code point.
// Bytes that are not UTF-8 get their own reason.
TEST(FleetReportCheck, TextOfNamesAndLines) {
  EXPECT_EQ(fleet::TextFault("Visual C++ 2015-2022 (x64)", 1024), "");
  EXPECT_EQ(fleet::TextFault("Ärger Жук \xE2\x82\xAC", 1024), "");
  // The string is built with its length so that the NUL stays inside it.
  EXPECT_EQ(fleet::TextFault(std::string("a\0b", 3), 1024), "holds the control character U+0000");
  EXPECT_EQ(fleet::TextFault("a\tb", 1024), "holds the control character U+0009");
  EXPECT_EQ(fleet::TextFault("a\x7F", 1024), "holds the control character U+007F");
  EXPECT_EQ(fleet::TextFault("a\xC2\x9B", 1024), "holds the control character U+009B");
  EXPECT_EQ(fleet::TextFault("a\xFF", 1024), "is no UTF-8 text");
  // The length counts bytes, not characters: four bytes against a limit of three.
  EXPECT_EQ(fleet::TextFault("abcd", 3), "is 4 bytes long, more than 3");
}

// now is fixed, so the cases do not depend on the clock. 09:45 is 900 seconds ahead and passes,
// while 10:00 is 1800 seconds ahead and fails. So the default future allowance is at least 900 and
// under 1800 seconds.
TEST(FleetReportCheck, AReportOfTheFutureAndOneWithoutTime) {
  Machine m{"a.json", "PC", "2026-12-13T09:45:00Z", {"x 1.0"}, {}, {}};
  const std::time_t now = 1797154215;  // 2026-12-13T09:30:15Z
  EXPECT_TRUE(fleet::CheckReport(ReportJson(m), {"a", ""}, now).ok) << "within the allowance of a fast clock";
  m.utc = "2026-12-13T10:00:00Z";
  EXPECT_NE(fleet::CheckReport(ReportJson(m), {"a", ""}, now).error.find("in the future"), std::string::npos);
  m.utc = "";
  // A report without generated_utc takes its moment from the second value of the pair. Its machine
  // still comes from the report's computer field.
  const auto old = fleet::CheckReport(ReportJson(m), {"stem", "2026-10-05T06:07:08Z"}, now);
  ASSERT_TRUE(old.ok) << old.error;
  EXPECT_EQ(old.snapshot.taken, "2026-10-05T06:07:08Z");
  EXPECT_EQ(old.snapshot.machine, "PC");
  m.computer = "";
  // With an empty computer field, the machine name falls back to the first value of the pair.
  EXPECT_EQ(fleet::CheckReport(ReportJson(m), {"stem", "2026-10-05T06:07:08Z"}, now).snapshot.machine, "stem");
  fleet::ReportLimits small;
  small.maxFileBytes = 100;
  EXPECT_NE(fleet::CheckReport(ReportJson(m), {"stem", ""}, now, small).error.find("larger than 100 bytes"),
            std::string::npos);
}

// The second field of each cell marks it as a number, and nullopt is a missing value. A repeated
// column name gets the suffix _2. CSV quotes text but not numbers, doubles inner quotes and puts
// an apostrophe before a leading "=". ESC, CR and LF are written as \xNN escapes in CSV and text.
// JSON keeps the raw characters for its parser to unescape, gives null for a missing value and
// gives a number for "3".
TEST(FleetOutput, CsvGuardsFormulasAndEveryFormatEscapesControls) {
  fleet::Rows rows;
  rows.columns = {"machine", "n", "machine"};
  rows.rows.push_back({{"=HYPERLINK(\"http://x\")", false}, {"3", true}, {"a,b", false}});
  rows.rows.push_back({{"PC\x1b[2J\r\nX", false}, {"12", true}, {std::nullopt, false}});
  EXPECT_EQ(fleet::FormatRows(rows, fleet::OutputFormat::Csv),
            "\"machine\",\"n\",\"machine_2\"\r\n"
            "\"'=HYPERLINK(\"\"http://x\"\")\",3,\"a,b\"\r\n"
            "\"PC\\x1B[2J\\x0D\\x0AX\",12,\"\"\r\n");
  // Each text column is padded to its widest cell plus two spaces, and the formula is left
  // unguarded there.
  EXPECT_EQ(fleet::FormatRows(rows, fleet::OutputFormat::Text),
            "machine                 n   machine_2\n"
            "----------------------  --  ---------\n"
            "=HYPERLINK(\"http://x\")  3   a,b\n"
            "PC\\x1B[2J\\x0D\\x0AX      12  \n");
  const auto json = nlohmann::json::parse(fleet::FormatRows(rows, fleet::OutputFormat::Json));
  EXPECT_EQ(json[1]["machine"], "PC\x1b[2J\r\nX");
  EXPECT_EQ(json[1]["machine_2"], nullptr);
  EXPECT_EQ(json[0]["n"], 3);
}

// The walk goes down through subfolders and returns the report files in path order, so
// "a/deep/two.json" sorts before "a/one.json". Each FIFO, device or broken link becomes a line in
// problems, and the walk goes on past it. The link to /dev/zero is reported as the device it
// points to.
TEST(FleetInput, SpecialFilesAndBrokenLinksAreNamedAndTheWalkGoesOn) {
  const fs::path dir = FreshFolder("walk");
  fs::create_directories(dir / "a" / "deep");
  WriteReport(dir / "a", {"one.json", "ONE", "2026-12-01T08:00:00Z", {"x 1.0"}, {}, {}});
  WriteReport(dir / "a" / "deep", {"two.json", "TWO", "2026-12-01T08:00:00Z", {"x 1.0"}, {}, {}});
  ASSERT_EQ(mkfifo((dir / "a" / "fifo.json").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "a" / "zero.json");
  fs::create_symlink(dir / "nowhere.json", dir / "a" / "broken.json");
  std::vector<std::string> problems;
  const auto files = fleet::ReportFiles({dir.string()}, problems);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], dir / "a" / "deep" / "two.json");
  EXPECT_EQ(files[1], dir / "a" / "one.json");
  const std::string all = Join(problems, "\n");
  EXPECT_NE(all.find("fifo.json: is a FIFO, skipped"), std::string::npos) << all;
  EXPECT_NE(all.find("zero.json: is a character device, skipped"), std::string::npos) << all;
  EXPECT_NE(all.find("broken.json: a broken link, skipped"), std::string::npos) << all;
  // Named on the command line: refused at once, never read or waited on.
  const std::time_t now = std::time(nullptr);
  EXPECT_NE(fleet::ReadSnapshotFile(dir / "a" / "fifo.json", now).error.find("is a FIFO"), std::string::npos);
  EXPECT_NE(fleet::ReadSnapshotFile("/dev/zero", now).error.find("is a character device"), std::string::npos);
  EXPECT_NE(fleet::ReadSnapshotFile(dir / "missing.json", now).error.find("no such file"), std::string::npos);
  fs::remove_all(dir);
}

// A symbolic link is already sitting at the name page.htm.tmp and points to victim. The write must
// land in the target without writing through that link.
TEST(FleetOutput, TheAtomicWriterFollowsNoPlantedLink) {
  const fs::path dir = FreshFolder("atomic");
  const fs::path target = dir / "page.htm", victim = dir / "victim";
  std::ofstream(victim) << "keep";
  fs::create_symlink(victim, dir / "page.htm.tmp");
  ASSERT_TRUE(platform::local::ReplaceWholeFile(target.string(), "<p>new</p>").ok);
  EXPECT_EQ(ReadFile(target), "<p>new</p>");
  EXPECT_EQ(ReadFile(victim), "keep");
  // A second call has to replace a target that already exists.
  ASSERT_TRUE(platform::local::ReplaceWholeFile(target.string(), "second").ok);
  EXPECT_EQ(ReadFile(target), "second");
  std::size_t entries = 0;
  // The three entries are the target, the victim and the link, so no other file is left behind.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 3u) << "no temporary file stays";
  // A missing parent folder makes the call report failure with a text, not throw.
  const auto failed = platform::local::ReplaceWholeFile((dir / "no-folder" / "x").string(), "x");
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.errorText, "");
  fs::remove_all(dir);
}

// Status 2 means the command line or the database was refused. A query against a path that does
// not exist must leave no file behind. Help goes to out with status 0, even after a subcommand
// whose database does not exist. A zero timeout and a report-size value of 1G are both refused.
TEST(FleetCommandLine, QueriesNeverMakeADatabase) {
  const fs::path dir = FreshFolder("typo");
  const std::string typo = (dir / "typo.db").string();
  const Result r = Fleet({"--db", typo, "missing", "Visual C++ 2015-2022 (x64)"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("typo.db: no such database"), std::string::npos) << r.err;
  EXPECT_EQ(Fleet({"--db", typo, "sql", "SELECT 1"}).status, 2);
  EXPECT_FALSE(fs::exists(typo));
  const Result help = Fleet({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: runvane-fleet"), std::string::npos);
  EXPECT_EQ(Fleet({"-h"}).out, help.out);
  EXPECT_EQ(Fleet({"--db", typo, "machines", "--help"}).status, 0);
  EXPECT_EQ(Fleet({"--timeout", "0", "machines"}).status, 2);
  EXPECT_EQ(Fleet({"--max-report-size", "1G", "ingest", "x"}).status, 2);
  fs::remove_all(dir);
}

// A database made by the program before line sets: its snapshots keep
// their lines through the migration, and ingest goes on in it.
class FleetOlderSchema : public ::testing::TestWithParam<Backend> {};

// The database is built as the program left it at schema version 2. Each migration up to 2 is
// applied and recorded in schema_version, and one computer, one scan and one line are then
// inserted by hand.
TEST_P(FleetOlderSchema, AnOlderDatabaseIsBroughtUpToDate) {
  const fs::path dir = FreshFolder(std::string("older-") + GetParam().name);
  const std::string target = FreshDatabase(GetParam(), dir, "fleet_older");
  if (target.empty()) GTEST_SKIP() << "no PostgreSQL server: run through tests/fleet/with-postgres.sh";
  {
    auto db = fleet::OpenDatabase(target);
    db->Query(fleet::NamedQuery(db->Kind(), "create_schema_version"));
    for (const auto& step : fleet::Migrations(db->Kind())) {
      // The break relies on Migrations listing its steps in rising version order.
      if (step.version > 2) break;
      db->ExecuteScript(step.text);
      db->ExecuteScript("INSERT INTO schema_version VALUES (" + std::to_string(step.version) + ", '" + step.name +
                        "', '2026-12-01T00:00:00Z')");
    }
    db->ExecuteScript(
        "INSERT INTO lists VALUES (0, '.NET Frameworks'), (1, 'VC++ Redistributables'), (2, 'ODBC Drivers/Connectors'),"
        " (3, 'Legacy Software and Components');"
        "INSERT INTO computers (name) VALUES ('OLD-PC');"
        "INSERT INTO scans (computer, taken, source) SELECT id, '2026-11-01T08:00:00Z', 'old.json' FROM computers;"
        "UPDATE computers SET latest_scan = (SELECT MAX(id) FROM scans);"
        "INSERT INTO scan_lines SELECT id, 0, 0, '.NET Framework 4.8', '.NET Framework', '4.8', '.net framework',"
        " '.net framework 4.8' FROM scans");
  }
  // Only SQLite runs this step, because on PostgreSQL sql refuses the owner role that target
  // holds.
  if (!IsPostgres(GetParam())) {
    // sql never writes, so it reads the views as the older schema made them.
    const Result before = Fleet({"--db", target, "--format", "json", "sql", "SELECT machine, line FROM latest_lines"});
    EXPECT_EQ(nlohmann::json::parse(before.out, nullptr, false),
              nlohmann::json::parse(R"([{"machine": "OLD-PC", "line": ".NET Framework 4.8"}])"))
        << before.err;
  }
  // It must still find 4.8 on the one machine of the older data.
  const Result versions = Fleet({"--db", target, "--format", "json", "versions", ".NET Framework"});
  EXPECT_EQ(versions.status, 0) << versions.err;
  EXPECT_EQ(nlohmann::json::parse(versions.out, nullptr, false),
            nlohmann::json::parse(R"([{"version": "4.8", "machines": 1}])"));
  fs::create_directories(dir / "new");
  WriteReport(dir / "new", {"n.json", "OLD-PC", "2026-12-01T08:00:00Z", {".NET Framework 4.8.1"}, {}, {}});
  EXPECT_EQ(Fleet({"--db", target, "ingest", (dir / "new").string()}).status, 0);
  // After the migration and an ingest, snapshot 1 keeps its old line and snapshot 2 carries the
  // new report's line. The query goes through the reader role that ReaderTarget sets up.
  const Result after = Fleet({"--db", ReaderTarget(GetParam(), target, "fleet_older"), "--format", "json", "sql",
                              "SELECT l.snapshot, l.line FROM lines l ORDER BY l.snapshot"});
  EXPECT_EQ(nlohmann::json::parse(after.out, nullptr, false),
            nlohmann::json::parse(R"([{"snapshot": 1, "line": ".NET Framework 4.8"},
                                      {"snapshot": 2, "line": ".NET Framework 4.8.1"}])"))
      << after.out << after.err;
  fs::remove_all(dir);
}

// The name function gives each instance the suffix sqlite or postgresql.
INSTANTIATE_TEST_SUITE_P(Databases, FleetOlderSchema, ::testing::Values(Backend{"sqlite"}, Backend{"postgresql"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Snapshots equal to one stored before share its lines.
TEST(FleetStorage, EqualSnapshotsShareOneSetOfLines) {
  const fs::path dir = FreshFolder("sets");
  const std::string file = (dir / "sets.db").string();
  fs::create_directories(dir / "r");
  // There are eight snapshots in all, each with two lines. Weeks 1 to 3 of A and all four weeks of
  // B hold the same lists, and week 4 of A differs in its legacy line. That gives 2 line sets with
  // 2 lines each, which is 4 set_lines, and 8 × 2 = 16 rows in lines.
  for (int week = 1; week <= 4; ++week) {
    WriteReport(dir / "r", {"a" + std::to_string(week) + ".json",
                            "A",
                            "2026-11-0" + std::to_string(week) + "T08:00:00Z",
                            {".NET Framework 4.8"},
                            {},
                            {week < 4 ? "Java 8 Update 381" : "Java 8 Update 391"}});
    WriteReport(dir / "r", {"b" + std::to_string(week) + ".json",
                            "B",
                            "2026-11-0" + std::to_string(week) + "T08:00:00Z",
                            {".NET Framework 4.8"},
                            {},
                            {"Java 8 Update 381"}});
  }
  ASSERT_EQ(Fleet({"--db", file, "ingest", (dir / "r").string()}).status, 0);
  auto db = fleet::OpenDatabase(file);
  EXPECT_EQ(db->Query("SELECT COUNT(*) FROM line_sets").rows.at(0).at(0).text, "2");
  EXPECT_EQ(db->Query("SELECT COUNT(*) FROM set_lines").rows.at(0).at(0).text, "4");
  EXPECT_EQ(db->Query("SELECT COUNT(*) FROM lines").rows.at(0).at(0).text, "16");
  // The digest must give the same value for equal input. It must also tell apart the same lines
  // placed in different ones of the four lists.
  EXPECT_EQ(fleet::LineSetDigest({{{"a"}, {"b"}, {}, {}}}), fleet::LineSetDigest({{{"a"}, {"b"}, {}, {}}}));
  EXPECT_NE(fleet::LineSetDigest({{{"a"}, {"b"}, {}, {}}}), fleet::LineSetDigest({{{"a", "b"}, {}, {}, {}}}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace runvane::fleet_test
