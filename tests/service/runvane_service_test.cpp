// The built runvane-service on 127.0.0.1: started on a free port, asked
// over real HTTP, stopped with a signal, and its request log read back.
#include <gtest/gtest.h>

#include <cstring>

#include "http_probe.h"
#include "service_process.h"

namespace runvane::service {
namespace {

using namespace runvane::test_support;

// A "version =" line, then one "section index URL" line per page; the broken config below shows
// the index must be a number.
constexpr const char* kPages =
    "version = 2.5.1\n"
    "odbc 2 https://example.org/sql-odbc\n"
    "dx 0 https://example.org/directx\n";

struct HttpCase {
  const char* why;
  const char* target;
  int status;
  const char* body;
  const char* location;  // "" = no Location header
};

// All cases over one kept-alive connection, as the program's HTTP client
// may ask them.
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
  TempDir dir;
  // Port 0 lets the system choose; StartService reports the port it got, or a negative port
  // together with `failure`.
  auto server = StartService("127.0.0.1:0", dir.Write("pages.conf", kPages));
  ASSERT_GE(server.port, 0) << server.failure;
  // One connection for every case. ReadAnswer keeps any bytes past an answer for the next call.
  Probe client(server.port);
  ASSERT_TRUE(client.Connected());

  std::vector<std::string> wantLog;
  for (const auto& c : cases) {
    // The request has no Connection header, so HTTP/1.1 keeps it alive; the answer must not carry
    // one either.
    ASSERT_TRUE(client.Send("GET " + std::string(c.target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) << c.why;
    const auto res = client.ReadAnswer(10s);
    ASSERT_TRUE(res) << c.why;
    EXPECT_EQ(res->status, c.status) << c.why;
    EXPECT_EQ(res->body, c.body) << c.why;
    EXPECT_EQ(res->Header("location"), c.location) << c.why;
    EXPECT_EQ(res->Header("content-type"), "text/plain; charset=utf-8") << c.why;
    EXPECT_EQ(res->Header("cache-control"), "no-store") << c.why;
    EXPECT_EQ(res->Header("connection"), "") << c.why;  // kept alive
    wantLog.push_back("127.0.0.1 GET " + std::string(c.target) + " " + std::to_string(c.status) + " " +
                      std::to_string(std::strlen(c.body)));
  }
  // Sorted before the comparison at the end, so LogEntries is expected to give its lines in sorted
  // order too.
  std::sort(wantLog.begin(), wantLog.end());

  // Stopping first makes the log complete.
  server.process->Signal(SIGTERM);
  // Stderr is printed on failure because it holds both the log and any error.
  EXPECT_EQ(server.process->WaitExit(10s), 0) << server.process->Stderr();
  EXPECT_EQ(LogEntries(server.process->Stderr()), wantLog);
}

// Bound to every address, a connection over IPv4 arrives as ::ffff:127.0.0.1.
TEST(RunvaneService, PublicAddressOverIpv6MappedIsDottedIpv4) {
  TempDir dir;
  // "[::]:0" listens on every address on a free port.
  auto server = StartService("[::]:0", dir.Write("pages.conf", kPages));
  // The test is skipped only when the service itself reported that it cannot listen; any other
  // start failure still fails at the next assertion.
  if (server.port < 0 && server.process->Stderr().find("cannot listen") != std::string::npos) {
    GTEST_SKIP() << "no IPv6 on this machine: " << server.process->Stderr();
  }
  ASSERT_GE(server.port, 0) << server.failure;
  const auto res = Get(server.port, "/?pubip");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "127.0.0.1");
  server.process->Signal(SIGTERM);
  EXPECT_EQ(server.process->WaitExit(10s), 0);
  EXPECT_EQ(LogEntries(server.process->Stderr()), std::vector<std::string>{"::ffff:127.0.0.1 GET /?pubip 200 9"});
}

TEST(RunvaneService, EachStopSignalEndsItWithStatusZero) {
  TempDir dir;
  const auto config = dir.Write("pages.conf", kPages);
  // A new service for each signal, reading the same config file.
  for (const int signal : {SIGTERM, SIGINT}) {
    auto server = StartService("127.0.0.1:0", config);
    ASSERT_GE(server.port, 0) << server.failure;
    // An answered request shows the service is past its start, so the signal reaches a server that
    // is serving.
    ASSERT_TRUE(Get(server.port, "/?ver")) << strsignal(signal);  // serving before the signal comes
    server.process->Signal(signal);
    EXPECT_EQ(server.process->WaitExit(10s), 0) << strsignal(signal) << ": " << server.process->Stderr();
  }
}

// `status` is what WaitExit returns; `out` and `err` are stdout and stderr.
struct Finished {
  std::optional<int> status;
  std::string out;
  std::string err;
};

// The executable path goes in front as the first argument; `args` is taken by value, so the
// caller's vector is untouched. The run is waited on for up to 10 seconds before its output is
// collected.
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
  // Only the first usage line is checked; any text after it may change freely.
  EXPECT_TRUE(run.out.starts_with("usage: runvane-service [--listen HOST:PORT] [--config FILE]\n")) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(RunvaneService, VersionPrintsTheProjectVersion) {
  const Finished run = RunWith({"--version"});
  EXPECT_EQ(run.status, 0);
  // RUNVANE_PROJECT_VERSION is a string literal joined to the ones around it at compile time.
  EXPECT_EQ(run.out, "runvane-service " RUNVANE_PROJECT_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

struct BadCase {
  const char* why;
  std::vector<std::string> args;
  std::string err;
};

// Each refused before listening, at once: a FIFO no one writes to, an
// endless device and a folder among them.
TEST(RunvaneService, BadStartExitsTwoWithOneLine) {
  TempDir dir;
  // The second line gives "two" as an index, which the expected message reports with ":2:".
  const std::string broken = dir.Write("broken.conf", "version = 2.5.1\nodbc two https://example.org\n").string();
  const std::string fifo = (dir.Path() / "pages.fifo").string();
  // A FIFO that nobody writes to would block a reader, so the service has to refuse it without
  // reading.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The suffix shared by the three cases that are not regular files.
  const std::string notRegular = ": not a regular file; expected a text file (not a folder, FIFO or device)\n";
  const BadCase cases[] = {
      {"unknown option", {"--bogus"}, "runvane-service: unknown option '--bogus' (try --help)\n"},
      {"listen without port",
       {"--listen", "127.0.0.1"},
       "runvane-service: --listen wants HOST:PORT with a port from 0 to 65535, not '127.0.0.1'\n"},
      {"missing config",
       {"--listen", "127.0.0.1:0", "--config", "/nonexistent/pages.conf"},
       "runvane-service: /nonexistent/pages.conf: cannot read the file\n"},
      {"malformed config",
       {"--listen", "127.0.0.1:0", "--config", broken},
       "runvane-service: " + broken + ":2: index 'two' is not a whole number from 0 up\n"},
      {"endless device",
       {"--listen", "127.0.0.1:0", "--config", "/dev/zero"},
       "runvane-service: /dev/zero" + notRegular},
      {"FIFO", {"--listen", "127.0.0.1:0", "--config", fifo}, "runvane-service: " + fifo + notRegular},
      {"folder",
       {"--listen", "127.0.0.1:0", "--config", dir.Path().string()},
       "runvane-service: " + dir.Path().string() + notRegular},
  };
  // Each case is a separate run: it must exit with 2, write nothing to stdout, and write exactly
  // the one expected line to stderr.
  for (const auto& c : cases) {
    const Finished run = RunWith(c.args);
    EXPECT_EQ(run.status, 2) << c.why;
    EXPECT_EQ(run.out, "") << c.why;  // never got as far as listening
    EXPECT_EQ(run.err, c.err) << c.why;
  }
}

}  // namespace
}  // namespace runvane::service
