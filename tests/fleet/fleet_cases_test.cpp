// runvane-fleet's sub-commands, one table of cases run in order against
// SQLite and against PostgreSQL (a private server started by
// tests/fleet/with-postgres.sh, named in RUNVANE_FLEET_PG): both must give
// the same answers, the ones written here.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "fleet/schema.h"
#include "fleet/sql_texts.h"
#include "tests/fleet/fleet_test_support.h"

namespace runvane::fleet_test {
namespace {

// Three snapshots of one machine, one machine whose name is markup, one
// report without generated_utc (taken at its file's time), one damaged.
const Machine kReports[] = {
    {"acct1-nov01.json",
     "ACCT-1",
     "2026-11-01T08:00:00Z",
     {".NET Framework 3.5 SP1", ".NET Framework 4.7.2"},
     {"Visual C++ 2015-2022 (x64)"},
     {"Java 8 Update 381"}},
    {"acct1-nov20.json",
     "ACCT-1",
     "2026-11-20T08:00:00Z",
     {".NET Framework 3.5 SP1", ".NET Framework 4.8"},
     {"Visual C++ 2015-2022 (x64)"},
     {"Java 8 Update 381"}},
    {"acct1-dec10.json",
     "ACCT-1",
     "2026-12-10T08:00:00Z",
     {".NET Framework 3.5 SP1", ".NET Framework 4.8", ".NET Runtime 8.0.1 (x64)"},
     {"Visual C++ 2015-2022 (x64)", "Visual C++ 2015-2022 (x86)"},
     {"Java 8 Update 391"}},
    {"hostile.json",
     "PC-<b>&\"'",
     "2026-12-01T12:00:00Z",
     {".NET Framework 4.0 Full"},
     {},
     {"Java 8 Update 391", "\u00c9clair Runtime 2.1"}},
    {"old.json", "OLD-XP", "", {".NET Framework 2.0 SP2"}, {"Visual C++ 2008 (x86)"}, {}},
};

struct Case {
  const char* name;
  std::vector<std::string> args;  // after --db TARGET --format json
  int status;
  const char* json;    // the answer printed
  const char* errHas;  // a text standard error holds; empty: it is empty
};

const Case kCases[] = {
    {"ingest: the good reports go in, the damaged one is named and skipped",
     {"ingest", "@reports"},
     1,
     R"js([{"added": 5, "present": 0, "skipped": 1}])js",
     "damaged.json: not a JSON document"},
    {"ingest again: nothing changes",
     {"ingest", "@reports"},
     1,
     R"js([{"added": 0, "present": 5, "skipped": 1}])js",
     "damaged.json"},
    {"the snapshots after both ingests",
     {"sql", "SELECT machine, taken FROM snapshots ORDER BY machine, taken"},
     0,
     R"js([{"machine": "ACCT-1", "taken": "2026-11-01T08:00:00Z"}, {"machine": "ACCT-1", "taken": "2026-11-20T08:00:00Z"},
         {"machine": "ACCT-1", "taken": "2026-12-10T08:00:00Z"}, {"machine": "OLD-XP", "taken": "2026-10-05T06:07:08Z"},
         {"machine": "PC-<b>&\"'", "taken": "2026-12-01T12:00:00Z"}])js",
     ""},
    {"machines: the latest snapshot's time and line counts",
     {"machines"},
     0,
     R"js([{"machine": "ACCT-1", "last_taken": "2026-12-10T08:00:00Z", "snapshots": 3, "net_frameworks": 3,
          "vc_redist": 2, "odbc": 0, "legacy": 1},
         {"machine": "OLD-XP", "last_taken": "2026-10-05T06:07:08Z", "snapshots": 1, "net_frameworks": 1,
          "vc_redist": 1, "odbc": 0, "legacy": 0},
         {"machine": "PC-<b>&\"'", "last_taken": "2026-12-01T12:00:00Z", "snapshots": 1, "net_frameworks": 1,
          "vc_redist": 0, "odbc": 0, "legacy": 2}])js",
     ""},
    {"missing: met by every machine", {"missing", ".NET Framework>=2.0"}, 0, "[]", ""},
    {"missing: unmet, with what each machine has instead",
     {"missing", "Visual C++ 2015-2022 (x64)", ".NET Framework>=4.8"},
     1,
     R"js([{"machine": "OLD-XP", "requirement": "Visual C++ 2015-2022 (x64)", "found": "not found"},
         {"machine": "OLD-XP", "requirement": ".NET Framework>=4.8", "found": "found 2.0"},
         {"machine": "PC-<b>&\"'", "requirement": "Visual C++ 2015-2022 (x64)", "found": "not found"},
         {"machine": "PC-<b>&\"'", "requirement": ".NET Framework>=4.8", "found": "found 4.0"}])js",
     ""},
    // At the end of 2026-12-10 OLD-XP has sent nothing for 30 days: stale, whatever it has.
    {"coverage: met, missing and stale; names in any case and spacing, letters beyond ASCII",
     {"coverage", "visual c++  2015-2022 (X64)", ".NET Framework>=4.0", "\u00c9CLAIR runtime>=2", "--as-of",
      "2026-12-10"},
     0,
     R"js([{"requirement": "visual c++  2015-2022 (X64)", "machines": 3, "met": 1, "missing": 1, "stale": 1},
         {"requirement": ".NET Framework>=4.0", "machines": 3, "met": 2, "missing": 0, "stale": 1},
         {"requirement": "\u00c9CLAIR runtime>=2", "machines": 3, "met": 1, "missing": 1, "stale": 1}])js",
     ""},
    {"coverage: a longer freshness limit counts the old machine by what it has",
     {"coverage", "Visual C++ 2015-2022 (x64)", ".NET Framework>=4.0", "--as-of", "2026-12-10", "--stale-days", "90"},
     0,
     R"js([{"requirement": "Visual C++ 2015-2022 (x64)", "machines": 3, "met": 1, "missing": 2, "stale": 0},
         {"requirement": ".NET Framework>=4.0", "machines": 3, "met": 2, "missing": 1, "stale": 0}])js",
     ""},
    {"coverage: before a machine's first snapshot it is not counted",
     {"coverage", ".NET Framework>=4.8", "--as-of", "2026-11-20T07:00:00Z"},
     0,
     R"js([{"requirement": ".NET Framework>=4.8", "machines": 2, "met": 0, "missing": 1, "stale": 1}])js",
     ""},
    {"history: each day with a snapshot, counted at its end; its last day is the coverage above",
     {"history", ".NET Framework>=4.8", "--as-of", "2026-12-10"},
     0,
     R"js([{"day": "2026-10-05", "requirement": ".NET Framework>=4.8", "machines": 1, "met": 0, "missing": 1, "stale": 0},
         {"day": "2026-11-01", "requirement": ".NET Framework>=4.8", "machines": 2, "met": 0, "missing": 2, "stale": 0},
         {"day": "2026-11-20", "requirement": ".NET Framework>=4.8", "machines": 2, "met": 1, "missing": 0, "stale": 1},
         {"day": "2026-12-01", "requirement": ".NET Framework>=4.8", "machines": 3, "met": 1, "missing": 1, "stale": 1},
         {"day": "2026-12-10", "requirement": ".NET Framework>=4.8", "machines": 3, "met": 1, "missing": 1, "stale": 1}])js",
     ""},
    {"history: since a date, several requirements, a longer freshness limit",
     {"history", "Visual C++ 2015-2022 (x86)", ".NET Framework>=4.8", "--since", "2026-11-20", "--stale-days", "90",
      "--as-of", "2026-12-10"},
     0,
     R"js([{"day": "2026-11-20", "requirement": "Visual C++ 2015-2022 (x86)", "machines": 2, "met": 0, "missing": 2,
          "stale": 0},
         {"day": "2026-12-01", "requirement": "Visual C++ 2015-2022 (x86)", "machines": 3, "met": 0, "missing": 3,
          "stale": 0},
         {"day": "2026-12-10", "requirement": "Visual C++ 2015-2022 (x86)", "machines": 3, "met": 1, "missing": 2,
          "stale": 0},
         {"day": "2026-11-20", "requirement": ".NET Framework>=4.8", "machines": 2, "met": 1, "missing": 1, "stale": 0},
         {"day": "2026-12-01", "requirement": ".NET Framework>=4.8", "machines": 3, "met": 1, "missing": 2, "stale": 0},
         {"day": "2026-12-10", "requirement": ".NET Framework>=4.8", "machines": 3, "met": 1, "missing": 2, "stale": 0}])js",
     ""},
    {"history: a freshness limit that is no number of days",
     {"history", ".NET Framework>=4.8", "--stale-days", "0"},
     2,
     "",
     "--stale-days takes a number of days"},
    {"coverage: a moment that is no UTC time",
     {"coverage", ".NET Framework", "--as-of", "12/10/2026"},
     2,
     "",
     "--as-of"},
    {"missing: a malformed expression", {"missing", ".NET Framework>4"}, 2, "", "malformed requirement"},
    {"versions: machines per version, latest snapshots only",
     {"versions", "java 8  update"},
     0,
     R"js([{"version": "391", "machines": 2}])js",
     ""},
    {"versions: several versions, oldest first",
     {"versions", ".NET Framework"},
     0,
     R"js([{"version": "2.0", "machines": 1}, {"version": "3.5", "machines": 1}, {"version": "4.0", "machines": 1},
         {"version": "4.8", "machines": 1}])js",
     ""},
    {"changes: over three snapshots of one machine",
     {"changes", "--machine", "ACCT-1"},
     0,
     R"js([{"machine": "ACCT-1", "from": "2026-11-01T08:00:00Z", "to": "2026-11-20T08:00:00Z",
          "list": ".NET Frameworks", "change": "removed", "line": ".NET Framework 4.7.2"},
         {"machine": "ACCT-1", "from": "2026-11-01T08:00:00Z", "to": "2026-11-20T08:00:00Z",
          "list": ".NET Frameworks", "change": "added", "line": ".NET Framework 4.8"},
         {"machine": "ACCT-1", "from": "2026-11-20T08:00:00Z", "to": "2026-12-10T08:00:00Z",
          "list": ".NET Frameworks", "change": "added", "line": ".NET Runtime 8.0.1 (x64)"},
         {"machine": "ACCT-1", "from": "2026-11-20T08:00:00Z", "to": "2026-12-10T08:00:00Z",
          "list": "VC++ Redistributables", "change": "added", "line": "Visual C++ 2015-2022 (x86)"},
         {"machine": "ACCT-1", "from": "2026-11-20T08:00:00Z", "to": "2026-12-10T08:00:00Z",
          "list": "Legacy Software and Components", "change": "removed", "line": "Java 8 Update 381"},
         {"machine": "ACCT-1", "from": "2026-11-20T08:00:00Z", "to": "2026-12-10T08:00:00Z",
          "list": "Legacy Software and Components", "change": "added", "line": "Java 8 Update 391"}])js",
     ""},
    {"changes: only those since a date, of every machine",
     {"changes", "--since", "2026-12-01"},
     0,
     R"js([{"machine": "ACCT-1", "from": "2026-11-20T08:00:00Z", "to": "2026-12-10T08:00:00Z",
          "list": ".NET Frameworks", "change": "added", "line": ".NET Runtime 8.0.1 (x64)"},
         {"machine": "ACCT-1", "from": "2026-11-20T08:00:00Z", "to": "2026-12-10T08:00:00Z",
          "list": "VC++ Redistributables", "change": "added", "line": "Visual C++ 2015-2022 (x86)"},
         {"machine": "ACCT-1", "from": "2026-11-20T08:00:00Z", "to": "2026-12-10T08:00:00Z",
          "list": "Legacy Software and Components", "change": "removed", "line": "Java 8 Update 381"},
         {"machine": "ACCT-1", "from": "2026-11-20T08:00:00Z", "to": "2026-12-10T08:00:00Z",
          "list": "Legacy Software and Components", "change": "added", "line": "Java 8 Update 391"}])js",
     ""},
    {"sql: the latest lines view, name and version split as --require splits them",
     {"sql",
      "SELECT list, line, name, version FROM latest_lines WHERE line IN ('.NET Framework 2.0 SP2', "
      "'Visual C++ 2008 (x86)', 'Visual C++ 2015-2022 (x64)') AND machine <> 'PC-<b>&\"''' ORDER BY line"},
     0,
     R"js([{"list": ".NET Frameworks", "line": ".NET Framework 2.0 SP2", "name": ".NET Framework", "version": "2.0"},
         {"list": "VC++ Redistributables", "line": "Visual C++ 2008 (x86)", "name": "Visual C++",
          "version": "2008"},
         {"list": "VC++ Redistributables", "line": "Visual C++ 2015-2022 (x64)",
          "name": "Visual C++ 2015-2022 (x64)", "version": null}])js",
     ""},
    {"sql: a write is refused", {"sql", "DELETE FROM scans"}, 2, "", "runvane-fleet: "},
    {"sql: nothing was written", {"sql", "SELECT COUNT(*) AS n FROM lines"}, 0, R"js([{"n": 19}])js", ""},
};

class FleetCases : public ::testing::TestWithParam<Backend> {};

TEST_P(FleetCases, TheSameAnswersInOrder) {
  const fs::path dir = FreshFolder(std::string("cases-") + GetParam().name);
  fs::create_directories(dir / "reports");
  const std::string target = FreshDatabase(GetParam(), dir, "fleet_cases");
  if (target.empty()) GTEST_SKIP() << "no PostgreSQL server: run through tests/fleet/with-postgres.sh";
  for (const Machine& m : kReports) WriteReport(dir / "reports", m);
  std::ofstream(dir / "reports" / "damaged.json") << "{\"report\": {\"app\": \"Runv";
  const auto old = std::chrono::sys_days{std::chrono::year{2026} / 10 / 5} + std::chrono::hours{6} +
                   std::chrono::minutes{7} + std::chrono::seconds{8};
  // old.json is taken at its modification time: 2026-10-05T06:07:08Z.
  fs::last_write_time(dir / "reports" / "old.json", fs::file_time_type::clock::from_sys(old));

  const std::string reader = ReaderTarget(GetParam(), target, "fleet_cases");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"--db", c.args[0] == "sql" ? reader : target, "--format", "json"};
    for (const auto& a : c.args) args.push_back(a == "@reports" ? (dir / "reports").string() : a);
    const Result r = Fleet(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (*c.json) {
      const auto got = nlohmann::json::parse(r.out, nullptr, false);
      EXPECT_EQ(got, nlohmann::json::parse(c.json)) << r.out;
    } else {
      EXPECT_EQ(r.out, "");
    }
    if (*c.errHas) {
      EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Databases, FleetCases, ::testing::Values(Backend{"sqlite"}, Backend{"postgresql"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The schema's steps are recorded: a second opening applies none again.
TEST(FleetSchema, MigrationsAreRecordedOnce) {
  const fs::path file = fs::temp_directory_path() / "runvane-fleet-schema.db";
  fs::remove(file);
  const auto steps = runvane::fleet::Migrations(runvane::fleet::Dialect::Sqlite);
  ASSERT_FALSE(steps.empty());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].version, static_cast<int>(i + 1));
  {
    auto db = fleet::OpenDatabase(file.string());
    EXPECT_EQ(runvane::fleet::Migrate(*db), steps.back().version);
  }
  auto db = runvane::fleet::OpenDatabase(file.string());
  EXPECT_EQ(runvane::fleet::Migrate(*db), steps.back().version);
  const auto rows = db->Query("SELECT version, name FROM schema_version ORDER BY version");
  ASSERT_EQ(rows.rows.size(), steps.size());
  EXPECT_EQ(rows.rows[0][1].text, "001_tables");
  fs::remove(file);
}

TEST(FleetCommandLine, UsageAndUnknownCommands) {
  EXPECT_EQ(Fleet({"help"}).status, 0);
  EXPECT_NE(Fleet({"help"}).out.find("missing EXPR..."), std::string::npos);
  const Result none = Fleet({});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("Usage:"), std::string::npos);
  const Result unknown = Fleet({"--db", ":memory:", "frobnicate"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown command frobnicate"), std::string::npos);
  EXPECT_EQ(Fleet({"--format", "yaml", "machines"}).status, 2);
}

}  // namespace
}  // namespace runvane::fleet_test
