// What the fleet tests share: a fresh database of each backend (SQLite in a
// private folder, PostgreSQL on the private server of with-postgres.sh,
// named in RUNVANE_FLEET_PG), reports as runvane-scan writes them, and the
// program run in this process or as a process of its own.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fleet/database.h"
#include "fleet/fleet_cli.h"
#include "reports/report_writers.h"

namespace runvane::fleet_test {

namespace fs = std::filesystem;

// A report as runvane-scan --format json writes it, for a machine at a moment.
struct Machine {
  std::string file;
  std::string computer;
  std::string utc;  // empty: a report made before generated_utc
  std::vector<std::string> net, vc, legacy;
};

inline std::string ReportJson(const Machine& m) {
  reports::ReportModel model;
  model.version = "2.5.0";
  model.generated = "12/13/2026 10:30:15";
  model.generatedUtc = m.utc;
  model.computer = m.computer;
  model.user = "Dana";
  model.privileges = "Admin mode";
  model.items[static_cast<std::size_t>(Category::Net)] = m.net;
  model.items[static_cast<std::size_t>(Category::Vc)] = m.vc;
  model.items[static_cast<std::size_t>(Category::Legacy)] = m.legacy;
  std::string body = reports::WriteJsonReport(model);
  if (m.utc.empty()) {  // as older programs wrote it: no generated_utc line at all
    const auto at = body.find("    \"generated_utc\"");
    const auto comma = body.rfind(',', at);
    body.erase(comma, body.find("\r\n", at) - comma);
  }
  return body;
}

inline void WriteReport(const fs::path& dir, const Machine& m) {
  std::ofstream(dir / m.file, std::ios::binary) << ReportJson(m);
}

struct Backend {
  const char* name;
};

inline bool IsPostgres(const Backend& b) { return std::string(b.name) == "postgresql"; }

// A private folder, emptied first.
inline fs::path FreshFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("runvane-fleet-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The address of the private server's database `name` for another role.
inline std::string PostgresAddress(const std::string& name, const std::string& role = "fleet") {
  std::string admin = std::getenv("RUNVANE_FLEET_PG");
  const auto at = admin.find("fleet@");
  admin.replace(at, 5, role);
  return admin.substr(0, admin.rfind('/')) + "/" + name;
}

// The --db target of a new, empty database of this backend named `name`;
// empty when there is no PostgreSQL server to use.
inline std::string FreshDatabase(const Backend& backend, const fs::path& dir, const std::string& name) {
  if (!IsPostgres(backend)) return (dir / (name + ".db")).string();
  const char* admin = std::getenv("RUNVANE_FLEET_PG");
  if (!admin) return {};
  auto db = fleet::OpenDatabase(admin);
  db->ExecuteScript("DROP DATABASE IF EXISTS " + name);
  db->ExecuteScript("CREATE DATABASE " + name);
  return PostgresAddress(name);
}

struct Result {
  int status;
  std::string out, err;
};

inline Result Fleet(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"runvane-fleet"};
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int status = fleet::RunFleet(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

// The --db target `sql` runs through: on SQLite the database itself; on
// PostgreSQL the database `name` as the role fleet_test_reader, made by
// grant-reader as the README tells (the owner, a superuser, is refused).
inline std::string ReaderTarget(const Backend& backend, const std::string& owner, const std::string& name) {
  if (!IsPostgres(backend)) return owner;
  fleet::OpenDatabase(owner)->ExecuteScript(
      "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'fleet_test_reader') THEN "
      "CREATE ROLE fleet_test_reader LOGIN; END IF; END $$");
  const Result granted = Fleet({"--db", owner, "grant-reader", "fleet_test_reader"});
  EXPECT_EQ(granted.status, 0) << granted.err;
  return PostgresAddress(name, "fleet_test_reader");
}

// runvane-fleet as a process of its own, its output in files of `dir`.
class FleetProcess {
 public:
  FleetProcess(const std::vector<std::string>& args, const fs::path& outFile) {
    std::vector<std::string> all{RUNVANE_FLEET_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string errFile = outFile.string() + ".err";
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~FleetProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  FleetProcess(const FleetProcess&) = delete;
  FleetProcess& operator=(const FleetProcess&) = delete;
  // The exit status; -1 after a signal.
  int Wait() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) Ended(status);
    return exit_;
  }
  bool Running() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) Ended(status);
    return pid_ > 0;
  }
  void Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
  }

 private:
  void Ended(int status) {
    pid_ = -1;
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t pid_ = -1;
  int exit_ = -1;
};

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace runvane::fleet_test
