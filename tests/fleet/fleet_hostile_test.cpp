// Reports written by machines anyone can touch, and queries typed by users
// who may only read, against SQLite and PostgreSQL alike: every hostile
// report is named and skipped while the good ones beside it are stored;
// every `sql` that would write, lock, read server files or run on is
// refused and leaves the database as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "tests/fleet/fleet_test_support.h"

namespace runvane::fleet_test {
namespace {

const Machine kBase{
    "base.json",          "HOST-X", "2026-12-01T10:00:00Z", {".NET Framework 4.8"}, {"Visual C++ 2015-2022 (x64)"},
    {"Java 8 Update 391"}};

// The base report with one text replaced.
std::string Edited(const std::string& from, const std::string& to) { return ReplaceAll(ReportJson(kBase), from, to); }

const std::string kComputer = "\"computer\": \"HOST-X\"";
const std::string kJava = "\"Java 8 Update 391\"";
const std::string kUtc = "\"generated_utc\": \"2026-12-01T10:00:00Z\"";

struct Hostile {
  const char* file;
  std::string json;
  const char* why;  // what standard error says after the file's name
};

std::vector<Hostile> HostileReports() {
  return {
      {"h01-nul-in-line.json", Edited(kJava, "\"Java\\u0000 8 Update 391\""), "holds the control character U+0000"},
      {"h02-nul-in-name.json", Edited(kComputer, "\"computer\": \"ESC\\u0000X\""),
       "machine name holds the control character U+0000"},
      {"h03-escape-in-name.json", Edited(kComputer, "\"computer\": \"PC\\u001b[2J\""),
       "machine name holds the control character U+001B"},
      {"h04-newline-in-line.json", Edited(kJava, "\"Java 8\\r\\nUpdate 391\""), "holds the control character U+000D"},
      {"h05-c1-in-line.json", Edited(kJava, "\"Java 8\\u0085Update 391\""), "holds the control character U+0085"},
      {"h06-name-of-3000.json", Edited(kComputer, "\"computer\": \"" + std::string(3000, 'N') + "\""),
       "machine name is 3000 bytes long"},
      {"h07-line-of-10000.json", Edited(kJava, "\"" + std::string(10000, 'L') + "\""), "is 10000 bytes long"},
      {"h08-line-of-5mb.json", Edited(kJava, "\"" + std::string(5 * 1024 * 1024, 'L') + "\""),
       "is larger than 1048576 bytes"},
      {"h09-impossible-time.json", Edited(kUtc, "\"generated_utc\": \"9999-99-99T99:99:99Z\""), "is no UTC time"},
      {"h10-future-time.json", Edited(kUtc, "\"generated_utc\": \"2999-01-01T00:00:00Z\""), "taken in the future"},
      {"h11-computer-a-number.json", Edited(kComputer, "\"computer\": 42"),
       "\"sys_info\" member \"computer\" is not a string"},
      {"h12-time-a-number.json", Edited(kUtc, "\"generated_utc\": 20261201"),
       "\"report\" member \"generated_utc\" is not a string"},
      {"h13-more-items-than-counted.json", Edited(kJava, kJava + ", \"Sneaky 1.0\""),
       "\"legacy\" holds 2 items, its count in \"summary\" is 1"},
      {"h14-duplicate-key.json", Edited(kComputer + ",", kComputer + ", \"computer\": \"OTHER\","),
       "the key \"computer\" stands twice"},
      {"h15-not-json.json", "{\"report\": {\"app\": \"Runv", "not a JSON document"},
      {"h16-sys-info-a-list.json", Edited("\"sys_info\": {", "\"sys_info\": [], \"x\": {"),
       "\"sys_info\" is not an object"},
  };
}

const Machine kGood[] = {
    {"g1.json", "GOOD-1", "2026-12-01T08:00:00Z", {".NET Framework 4.8"}, {}, {}},
    {"g2.json", "GOOD-2", "2026-12-02T08:00:00Z", {".NET Framework 4.7.2"}, {"Visual C++ 2015-2022 (x86)"}, {}},
    {"z3.json", "GOOD-3", "2026-12-03T08:00:00Z", {}, {}, {"Java 8 Update 401"}},
};

class FleetHostile : public ::testing::TestWithParam<Backend> {};

std::string MachineNames(const std::string& target) {
  const Result r = Fleet({"--db", target, "--format", "json", "machines"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string names;
  for (const auto& row : nlohmann::json::parse(r.out)) names += row["machine"].get<std::string>() + " ";
  return names;
}

TEST_P(FleetHostile, EachHostileReportIsNamedAndSkippedTheGoodOnesAreStored) {
  const fs::path dir = FreshFolder(std::string("hostile-") + GetParam().name);
  const std::string target = FreshDatabase(GetParam(), dir, "fleet_hostile");
  if (target.empty()) GTEST_SKIP() << "no PostgreSQL server: run through tests/fleet/with-postgres.sh";
  fs::create_directories(dir / "reports");
  const auto hostile = HostileReports();
  for (const Hostile& h : hostile) std::ofstream(dir / "reports" / h.file, std::ios::binary) << h.json;
  for (const Machine& m : kGood) WriteReport(dir / "reports", m);

  const Result r = Fleet({"--db", target, "--format", "json", "ingest", (dir / "reports").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false),
            nlohmann::json::parse(R"([{"added": 3, "present": 0, "skipped": 16}])"))
      << r.out << r.err;
  for (const Hostile& h : hostile) {
    SCOPED_TRACE(h.file);
    const std::size_t at = r.err.find(std::string(h.file) + ": ");
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
    EXPECT_NE(line.find(h.why), std::string::npos) << line;
    EXPECT_NE(line.find(", skipped"), std::string::npos) << line;
  }
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a control character reached the terminal";
  EXPECT_EQ(MachineNames(target), "GOOD-1 GOOD-2 GOOD-3 ");
  fs::remove_all(dir);
}

// A report the database itself refuses (here a trigger of the test's own)
// is rolled back alone, named and skipped; the reports around it stay.
TEST_P(FleetHostile, AReportTheDatabaseRefusesCostsNoOther) {
  const fs::path dir = FreshFolder(std::string("refused-") + GetParam().name);
  const std::string target = FreshDatabase(GetParam(), dir, "fleet_refused");
  if (target.empty()) GTEST_SKIP() << "no PostgreSQL server: run through tests/fleet/with-postgres.sh";
  fs::create_directories(dir / "first");
  WriteReport(dir / "first", kGood[0]);
  ASSERT_EQ(Fleet({"--db", target, "ingest", (dir / "first").string()}).status, 0);
  {
    auto db = fleet::OpenDatabase(target);
    if (IsPostgres(GetParam())) {
      db->ExecuteScript(
          "CREATE FUNCTION poison() RETURNS trigger AS $$ BEGIN IF NEW.name = 'POISON' THEN "
          "RAISE EXCEPTION 'poisoned'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql; "
          "CREATE TRIGGER poison BEFORE INSERT ON computers FOR EACH ROW EXECUTE FUNCTION poison()");
    } else {
      db->ExecuteScript(
          "CREATE TRIGGER poison BEFORE INSERT ON computers WHEN NEW.name = 'POISON' "
          "BEGIN SELECT RAISE(ABORT, 'poisoned'); END");
    }
  }
  fs::create_directories(dir / "next");
  WriteReport(dir / "next", kGood[1]);
  WriteReport(dir / "next", {"p.json", "POISON", "2026-12-05T08:00:00Z", {".NET Framework 4.8"}, {}, {}});
  WriteReport(dir / "next", kGood[2]);
  const Result r = Fleet({"--db", target, "--format", "json", "ingest", (dir / "next").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false),
            nlohmann::json::parse(R"([{"added": 2, "present": 0, "skipped": 1}])"))
      << r.out << r.err;
  EXPECT_NE(r.err.find("p.json: the database refused it ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("poisoned"), std::string::npos) << r.err;
  EXPECT_EQ(MachineNames(target), "GOOD-1 GOOD-2 GOOD-3 ");
  fs::remove_all(dir);
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;  // after --db TARGET --format json
  int status;
  const char* json;  // the answer; empty: none
  const char* errHas;
};

const Refusal kRefusals[] = {
    {"the views can be read", {"sql", "SELECT COUNT(*) AS n FROM machines"}, 0, R"([{"n": 3}])", ""},
    {"equal column names are made unique", {"sql", "SELECT 1 AS a, 2 AS a"}, 0, R"([{"a": 1, "a_2": 2}])", ""},
    {"COPY TO PROGRAM",
     {"sql", "COPY (SELECT 1) TO PROGRAM 'touch /tmp/runvane-fleet-owned'"},
     2,
     "",
     "sql takes a SELECT query, not COPY"},
    {"COPY TO a file", {"sql", "COPY machines TO '/tmp/runvane-fleet-owned'"}, 2, "", "not COPY"},
    {"LOCK", {"sql", "LOCK TABLE scans IN ACCESS EXCLUSIVE MODE"}, 2, "", "not LOCK"},
    {"CHECKPOINT", {"sql", "CHECKPOINT"}, 2, "", "not CHECKPOINT"},
    {"ANALYZE", {"sql", "ANALYZE"}, 2, "", "not ANALYZE"},
    {"a second statement", {"sql", "SELECT 1; DELETE FROM scans"}, 2, "", "only one statement"},
    {"a second statement after a comment",
     {"sql", "SELECT 1 /* ; */; -- x\n DELETE FROM scans"},
     2,
     "",
     "only one statement"},
    {"a writing WITH",
     {"sql", "WITH d AS (DELETE FROM scans RETURNING id) SELECT COUNT(*) FROM d"},
     2,
     "",
     "DELETE is refused"},
    {"SELECT INTO", {"sql", "SELECT * INTO stolen FROM machines"}, 2, "", "INTO is refused"},
    {"FOR UPDATE", {"sql", "SELECT * FROM snapshots FOR UPDATE"}, 2, "", "UPDATE is refused"},
    {"a large object written", {"sql", "SELECT lo_from_bytea(0, 'owned')"}, 2, "", "runvane-fleet: SQL"},
    {"a large object read from the server", {"sql", "SELECT lo_import('/etc/hostname')"}, 2, "", "runvane-fleet: SQL"},
    {"a server file read", {"sql", "SELECT pg_read_file('/etc/hostname')"}, 2, "", "runvane-fleet: SQL"},
    {"a server folder listed", {"sql", "SELECT pg_ls_dir('.')"}, 2, "", "runvane-fleet: SQL"},
    {"another session ended", {"sql", "SELECT pg_terminate_backend(pg_backend_pid())"}, 2, "", "runvane-fleet: SQL"},
    {"the configuration reloaded", {"sql", "SELECT pg_reload_conf()"}, 2, "", "runvane-fleet: SQL"},
    {"an advisory lock", {"sql", "SELECT pg_advisory_lock(1)"}, 2, "", "runvane-fleet: SQL"},
    {"a query without end, under a time limit",
     {"--timeout", "1", "sql",
      "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT COUNT(*) FROM r"},
     2,
     "",
     "--timeout"},
    {"nothing was written", {"sql", "SELECT COUNT(*) AS n FROM snapshots"}, 0, R"([{"n": 3}])", ""},
};

TEST_P(FleetHostile, SqlOnlyReads) {
  const fs::path dir = FreshFolder(std::string("sql-") + GetParam().name);
  const std::string owner = FreshDatabase(GetParam(), dir, "fleet_sql");
  if (owner.empty()) GTEST_SKIP() << "no PostgreSQL server: run through tests/fleet/with-postgres.sh";
  fs::create_directories(dir / "reports");
  for (const Machine& m : kGood) WriteReport(dir / "reports", m);
  ASSERT_EQ(Fleet({"--db", owner, "ingest", (dir / "reports").string()}).status, 0);
  const std::string reader = ReaderTarget(GetParam(), owner, "fleet_sql");
  if (IsPostgres(GetParam())) {
    const Result granted = Fleet({"--db", owner, "grant-reader", "fleet_test_reader"});
    EXPECT_NE(granted.out.find("GRANT SELECT ON machines, snapshots, lines, latest_lines TO fleet_test_reader;"),
              std::string::npos)
        << granted.out;
    // The large-object functions are taken from every role in this database.
    EXPECT_EQ(fleet::OpenDatabase(owner)
                  ->Query("SELECT has_function_privilege('public', 'lo_from_bytea(oid,bytea)', 'EXECUTE')::text")
                  .rows.at(0)
                  .at(0)
                  .text,
              "false");
    // The owner, a superuser here, is turned away with the way out.
    const Result asOwner = Fleet({"--db", owner, "sql", "SELECT 1"});
    EXPECT_EQ(asOwner.status, 2);
    EXPECT_NE(asOwner.err.find("it is a superuser"), std::string::npos) << asOwner.err;
    EXPECT_NE(asOwner.err.find("grant-reader"), std::string::npos) << asOwner.err;
  }
  for (const Refusal& c : kRefusals) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"--db", reader, "--format", "json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = Fleet(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (*c.json) {
      EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false), nlohmann::json::parse(c.json)) << r.out;
    } else {
      EXPECT_EQ(r.out, "");
    }
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), *c.errHas ? 1 : 0) << r.err;
  }
  EXPECT_FALSE(fs::exists("/tmp/runvane-fleet-owned"));
  if (IsPostgres(GetParam())) {
    auto admin = fleet::OpenDatabase(owner);
    EXPECT_EQ(admin->Query("SELECT COUNT(*) FROM pg_largeobject_metadata").rows.at(0).at(0).text, "0");
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Databases, FleetHostile, ::testing::Values(Backend{"sqlite"}, Backend{"postgresql"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runvane::fleet_test
