// The built runvane-service on 127.0.0.1: started on a free port, asked
// over real HTTP, stopped with a signal, and its request log read back.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "child_process.h"

namespace runvane::service {
namespace {

namespace fs = std::filesystem;
using runvane::test_support::ChildProcess;
using namespace std::chrono_literals;

constexpr const char* kPages =
    "version = 2.5.1\n"
    "odbc 2 https://example.org/sql-odbc\n"
    "dx 0 https://example.org/directx\n";

// One file per test: ctest runs the tests of this program in parallel.
fs::path WriteConfig(const std::string& text) {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const fs::path file = fs::temp_directory_path() / ("runvane-service-" + test + ".conf");
  std::ofstream(file) << text;
  return file;
}

struct Started {
  std::unique_ptr<ChildProcess> process;
  int port = -1;
  std::string failure;  // why it did not come up
};

Started Start(const std::string& listen, const fs::path& config) {
  Started s;
  s.process = std::make_unique<ChildProcess>(
      std::vector<std::string>{RUNVANE_SERVICE_EXE, "--listen", listen, "--config", config.string()});
  const auto line = s.process->ReadLine(10s);
  constexpr std::string_view kListening = "runvane-service: listening on ";
  if (!line || !line->starts_with(kListening)) {
    s.failure = "no listening line; stderr: " + s.process->Stderr();
    return s;
  }
  s.port = std::stoi(line->substr(line->rfind(':') + 1));
  return s;
}

httplib::Client ClientFor(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5s);
  client.set_read_timeout(5s);
  client.set_write_timeout(5s);
  return client;
}

// "2025-03-01T09:30:00Z 127.0.0.1 GET /?ver 200" without its time, which
// must be there in that form.
std::vector<std::string> LogEntries(const std::string& log) {
  static const std::regex kStamp(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ )");
  std::vector<std::string> entries;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::smatch stamp;
    EXPECT_TRUE(std::regex_search(line, stamp, kStamp)) << line;
    entries.push_back(stamp.empty() ? line : stamp.suffix().str());
  }
  std::sort(entries.begin(), entries.end());  // workers may log out of order
  return entries;
}

struct HttpCase {
  const char* why;
  const char* target;
  int status;
  const char* body;
  const char* location;  // "" = no Location header
};

TEST(RunvaneService, AnswersOverHttpAndLogsEachRequest) {
  const HttpCase cases[] = {
      {"version", "/?ver", 200, "2.5.1", ""},
      {"public address", "/?pubip", 200, "127.0.0.1", ""},
      {"help link", "/?section=odbc&index=2", 302, "moved to https://example.org/sql-odbc\n",
       "https://example.org/sql-odbc"},
      {"any path", "/runvane/service.php?ver", 200, "2.5.1", ""},
      {"unknown pair", "/?section=odbc&index=9", 404, "no page for odbc 9\n", ""},
      {"empty index", "/?section=dx&index=", 404, "index must be a whole number from 0 up\n", ""},
      {"index with letters", "/?section=dx&index=0x", 404, "index must be a whole number from 0 up\n", ""},
      {"negative index", "/?section=dx&index=-1", 404, "index must be a whole number from 0 up\n", ""},
      {"no query", "/", 404, "unknown query\n", ""},
      {"unknown key", "/?lang=en", 404, "unknown query\n", ""},
  };
  auto server = Start("127.0.0.1:0", WriteConfig(kPages));
  ASSERT_GE(server.port, 0) << server.failure;
  auto client = ClientFor(server.port);

  std::vector<std::string> wantLog;
  for (const auto& c : cases) {
    const auto res = client.Get(c.target);
    ASSERT_TRUE(res) << c.why << ": " << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status) << c.why;
    EXPECT_EQ(res->body, c.body) << c.why;
    EXPECT_EQ(res->get_header_value("Location"), c.location) << c.why;
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8") << c.why;
    wantLog.push_back("127.0.0.1 GET " + std::string(c.target) + " " + std::to_string(c.status));
  }
  std::sort(wantLog.begin(), wantLog.end());

  // Stopping first makes the log complete: every worker has finished.
  server.process->Signal(SIGTERM);
  EXPECT_EQ(server.process->WaitExit(10s), 0) << server.process->Stderr();
  EXPECT_EQ(LogEntries(server.process->Stderr()), wantLog);
}

// Bound to every address, a connection over IPv4 arrives as ::ffff:127.0.0.1.
TEST(RunvaneService, PublicAddressOverIpv6MappedIsDottedIpv4) {
  auto server = Start("[::]:0", WriteConfig(kPages));
  if (server.port < 0 && server.process->Stderr().find("cannot listen") != std::string::npos) {
    GTEST_SKIP() << "no IPv6 on this machine: " << server.process->Stderr();
  }
  ASSERT_GE(server.port, 0) << server.failure;
  auto client = ClientFor(server.port);
  const auto res = client.Get("/?pubip");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "127.0.0.1");
  server.process->Signal(SIGTERM);
  EXPECT_EQ(server.process->WaitExit(10s), 0);
  EXPECT_EQ(LogEntries(server.process->Stderr()), std::vector<std::string>{"::ffff:127.0.0.1 GET /?pubip 200"});
}

TEST(RunvaneService, EachStopSignalEndsItWithStatusZero) {
  for (const int signal : {SIGTERM, SIGINT}) {
    auto server = Start("127.0.0.1:0", WriteConfig(kPages));
    ASSERT_GE(server.port, 0) << server.failure;
    auto client = ClientFor(server.port);
    ASSERT_TRUE(client.Get("/?ver")) << strsignal(signal);  // serving before the signal comes
    server.process->Signal(signal);
    EXPECT_EQ(server.process->WaitExit(10s), 0) << strsignal(signal) << ": " << server.process->Stderr();
  }
}

struct Finished {
  std::optional<int> status;
  std::string out;
  std::string err;
};

Finished RunWith(std::vector<std::string> args) {
  args.insert(args.begin(), RUNVANE_SERVICE_EXE);
  ChildProcess process(args);
  Finished run;
  run.status = process.WaitExit(10s);
  run.out = process.RestOfStdout();
  run.err = process.Stderr();
  return run;
}

TEST(RunvaneService, HelpPrintsUsage) {
  const Finished run = RunWith({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("usage: runvane-service [--listen HOST:PORT] [--config FILE]\n")) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(RunvaneService, VersionPrintsTheProjectVersion) {
  const Finished run = RunWith({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "runvane-service " RUNVANE_PROJECT_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

struct BadCase {
  const char* why;
  std::vector<std::string> args;
  std::string err;
};

TEST(RunvaneService, BadStartExitsTwoWithOneLine) {
  const fs::path broken = WriteConfig("version = 2.5.1\nodbc two https://example.org\n");
  const BadCase cases[] = {
      {"unknown option", {"--bogus"}, "runvane-service: unknown option '--bogus' (try --help)\n"},
      {"listen without port",
       {"--listen", "127.0.0.1"},
       "runvane-service: --listen wants HOST:PORT with a port from 0 to 65535, not '127.0.0.1'\n"},
      {"missing config",
       {"--listen", "127.0.0.1:0", "--config", "/nonexistent/pages.conf"},
       "runvane-service: /nonexistent/pages.conf: cannot read the file\n"},
      {"malformed config",
       {"--listen", "127.0.0.1:0", "--config", broken.string()},
       "runvane-service: " + broken.string() + ":2: index 'two' is not a whole number from 0 up\n"},
  };
  for (const auto& c : cases) {
    const Finished run = RunWith(c.args);
    EXPECT_EQ(run.status, 2) << c.why;
    EXPECT_EQ(run.out, "") << c.why;  // never got as far as listening
    EXPECT_EQ(run.err, c.err) << c.why;
  }
}

}  // namespace
}  // namespace runvane::service
