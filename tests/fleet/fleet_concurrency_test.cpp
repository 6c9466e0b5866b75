// Several runvane-fleet processes on one database at once, on SQLite and
// PostgreSQL: two ingests of the same reports in opposite orders into a new
// database (both make the schema in the same moment), with queries running
// beside them, end with the database a serial ingest makes and counts that
// add up; an ingest killed at any moment and run again does the same.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/fleet/fleet_test_support.h"

namespace runvane::fleet_test {
namespace {

// 12 machines, 5 weekly reports each; most reports equal the one before,
// and machines of one image share their lines.
std::vector<fs::path> WriteFleet(const fs::path& dir) {
  std::vector<fs::path> files;
  for (int m = 0; m < 12; ++m) {
    for (int week = 0; week < 5; ++week) {
      Machine r;
      r.computer = "WS-" + std::to_string(100 + m);
      r.file = r.computer + "-w" + std::to_string(week) + ".json";
      r.utc = "2026-11-0" + std::to_string(1 + week) + "T08:00:00Z";
      r.net = {".NET Framework 4.8"};
      r.vc = {"Visual C++ 2015-2022 (x64)"};
      r.legacy = {"Java 8 Update " + std::to_string(380 + (week >= 3 ? m % 3 : 0))};
      WriteReport(dir, r);
      files.push_back(dir / r.file);
    }
  }
  return files;
}

// The database as the views show it, snapshot ids aside.
std::string Contents(const std::string& target) {
  std::string all;
  for (const char* q : {"SELECT machine, snapshots, last_taken FROM machines ORDER BY machine",
                        "SELECT machine, taken, source FROM snapshots ORDER BY machine, taken",
                        "SELECT s.machine, s.taken, l.list, l.line FROM lines l JOIN snapshots s ON s.snapshot = "
                        "l.snapshot ORDER BY s.machine, s.taken, l.list, l.line",
                        "SELECT machine, list, line FROM latest_lines ORDER BY machine, list, line"}) {
    const Result r = Fleet({"--db", target, "--format", "csv", "sql", q});
    EXPECT_EQ(r.status, 0) << r.err;
    all += r.out;
  }
  return all;
}

nlohmann::json Counts(const fs::path& out) { return nlohmann::json::parse(ReadFile(out), nullptr, false); }

class FleetConcurrency : public ::testing::TestWithParam<Backend> {
 protected:
  std::string Reader(const std::string& owner, const std::string& name) {
    return ReaderTarget(GetParam(), owner, name);
  }
};

TEST_P(FleetConcurrency, TwoIngestsAndQueriesAtOnceEndAsOneSerialIngest) {
  const fs::path dir = FreshFolder(std::string("concurrent-") + GetParam().name);
  const std::string serial = FreshDatabase(GetParam(), dir, "fleet_serial");
  if (serial.empty()) GTEST_SKIP() << "no PostgreSQL server: run through tests/fleet/with-postgres.sh";
  fs::create_directories(dir / "reports");
  const auto files = WriteFleet(dir / "reports");
  const Result alone = Fleet({"--db", serial, "--format", "json", "ingest", (dir / "reports").string()});
  ASSERT_EQ(alone.status, 0) << alone.err;
  const std::string want = Contents(Reader(serial, "fleet_serial"));

  const std::string shared = FreshDatabase(GetParam(), dir, "fleet_shared");
  std::vector<std::string> forward{"--db", shared, "--format", "json", "ingest"}, backward = forward;
  for (const auto& f : files) forward.push_back(f.string());
  for (auto it = files.rbegin(); it != files.rend(); ++it) backward.push_back(it->string());
  FleetProcess one(forward, dir / "one.out");
  FleetProcess two(backward, dir / "two.out");
  // Queries beside them: each answers, or finds no database yet, never more.
  int answered = 0;
  while (one.Running() || two.Running()) {
    FleetProcess query({"--db", shared, "--format", "json", "machines"}, dir / "query.out");
    const int status = query.Wait();
    const std::string err = ReadFile(dir / "query.out.err");
    if (status == 0) {
      ++answered;
    } else {
      EXPECT_TRUE(err.find("no such database") != std::string::npos ||
                  err.find("holds no reports") != std::string::npos)
          << status << ": " << err;
    }
  }
  EXPECT_EQ(one.Wait(), 0) << ReadFile(dir / "one.out.err");
  EXPECT_EQ(two.Wait(), 0) << ReadFile(dir / "two.out.err");
  const auto a = Counts(dir / "one.out"), b = Counts(dir / "two.out");
  ASSERT_TRUE(a.is_array() && b.is_array()) << ReadFile(dir / "one.out") << ReadFile(dir / "two.out");
  const int total = static_cast<int>(files.size());
  EXPECT_EQ(a[0]["added"].get<int>() + b[0]["added"].get<int>(), total) << a << b;
  EXPECT_EQ(a[0]["present"].get<int>() + b[0]["present"].get<int>(), total) << a << b;
  EXPECT_EQ(a[0]["skipped"].get<int>() + b[0]["skipped"].get<int>(), 0) << a << b;
  EXPECT_EQ(Contents(Reader(shared, "fleet_shared")), want);
  std::cout << "queries answered during the two ingests: " << answered << "\n";
  fs::remove_all(dir);
}

TEST_P(FleetConcurrency, AnIngestKilledAndRunAgainEndsAsAnIngestNeverKilled) {
  const fs::path dir = FreshFolder(std::string("killed-") + GetParam().name);
  const std::string clean = FreshDatabase(GetParam(), dir, "fleet_clean");
  if (clean.empty()) GTEST_SKIP() << "no PostgreSQL server: run through tests/fleet/with-postgres.sh";
  fs::create_directories(dir / "reports");
  WriteFleet(dir / "reports");
  ASSERT_EQ(Fleet({"--db", clean, "ingest", (dir / "reports").string()}).status, 0);
  const std::string want = Contents(Reader(clean, "fleet_clean"));

  const std::string killed = FreshDatabase(GetParam(), dir, "fleet_killed");
  {
    FleetProcess ingest({"--db", killed, "ingest", (dir / "reports").string()}, dir / "killed.out");
    // Killed as soon as it has stored something, or wherever it is when the
    // database first answers: every moment must end the same.
    for (int tries = 0; tries < 2000 && ingest.Running(); ++tries) {
      const Result r = Fleet({"--db", killed, "--format", "csv", "machines"});
      if (r.status == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ingest.Kill();
    ingest.Wait();
  }
  const Result again = Fleet({"--db", killed, "--format", "json", "ingest", (dir / "reports").string()});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Contents(Reader(killed, "fleet_killed")), want);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Databases, FleetConcurrency, ::testing::Values(Backend{"sqlite"}, Backend{"postgresql"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runvane::fleet_test
