// runvane-service while some clients misbehave: slow heads, idle kept-alive
// connections, header floods and more connections than allowed. Every
// crowd is bounded, on loopback, and spread over other loopback addresses
// (127.0.0.2 and up) so that the check from 127.0.0.1 is not one of them.
#include <gtest/gtest.h>

#include <thread>

#include "http_probe.h"
#include "service_process.h"

namespace runvane::service {
namespace {

using namespace runvane::test_support;

constexpr const char* kVersion = "version = 2.5.1\n";

// The loopback address of crowd member i, `perAddress` to an address.
std::string CrowdAddress(int i, int perAddress) { return "127.0.0." + std::to_string(2 + i / perAddress); }

// `count` connections, each having sent `opening`.
std::vector<Probe> Crowd(int port, int count, int perAddress, const std::string& opening) {
  std::vector<Probe> crowd;
  for (int i = 0; i < count; ++i) {
    crowd.emplace_back(port, CrowdAddress(i, perAddress).c_str());
    EXPECT_TRUE(crowd.back().Connected()) << i;
    EXPECT_TRUE(crowd.back().Send(opening)) << i;
  }
  return crowd;
}

// Every slow client holds a thread of a server with a thread per
// connection; here they only hold memory. The head deadline is long, so
// nothing but the crowd's size is at work.
TEST(HostileClients, SlowClientsDoNotHoldUpANormalRequest) {
  TempDir dir;
  auto server = StartService("127.0.0.1:0", dir.Write("pages.conf", std::string(kVersion) + "header_timeout = 600\n"));
  ASSERT_GE(server.port, 0) << server.failure;
  auto slow = Crowd(server.port, 200, 20, "GET /?ver HTTP/1.1\r\nHost: 127.");
  for (auto& client : slow) client.Send("0");  // one more byte each, as a trickle sends it
  const auto answer = Get(server.port, "/?ver");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "2.5.1");
  for (auto& client : slow) EXPECT_FALSE(client.AnswerWaiting());  // all still waiting for the rest of a head
}

TEST(HostileClients, StopSignalEndsItWhileSlowClientsHoldConnections) {
  TempDir dir;
  auto server = StartService("127.0.0.1:0", dir.Write("pages.conf", std::string(kVersion) + "header_timeout = 600\n"));
  ASSERT_GE(server.port, 0) << server.failure;
  auto slow = Crowd(server.port, 200, 20, "GET /?ver HTTP/1.1\r\nHost: 127.");
  ASSERT_TRUE(Get(server.port, "/?ver"));  // every slow connection was accepted before this one
  server.process->Signal(SIGTERM);
  // Far less than the head deadline: the stop did not wait for them.
  EXPECT_EQ(server.process->WaitExit(30s), 0) << server.process->Stderr();
  for (auto& client : slow) EXPECT_TRUE(client.ClosedWithin(5s));
}

// A head must be whole by its deadline, however steadily its bytes come.
TEST(HostileClients, TricklingHeadIsAnswered408AtItsDeadline) {
  TempDir dir;
  auto server = StartService("127.0.0.1:0", dir.Write("pages.conf", std::string(kVersion) + "header_timeout = 1\n"));
  ASSERT_GE(server.port, 0) << server.failure;
  Probe trickler(server.port);
  const std::string head = "GET /?ver HTTP/1.1\r\nX-Pad: " + std::string(600, 'a') + "\r\n\r\n";
  std::size_t sent = 0;
  // One byte every 50 ms would take 30 s: the deadline comes first.
  while (sent < head.size() && !trickler.AnswerWaiting() && trickler.Send(head.substr(sent, 1))) {
    ++sent;
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_LT(sent, head.size()) << "the whole head went through unanswered";
  const auto answer = trickler.ReadAnswer(10s);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 408);
  EXPECT_EQ(answer->Header("connection"), "close");
  server.process->Signal(SIGTERM);
  EXPECT_EQ(server.process->WaitExit(10s), 0);
  EXPECT_EQ(LogEntries(server.process->Stderr()), std::vector<std::string>{"127.0.0.1 GET /?ver 408 16"});
}

TEST(HostileClients, IdleKeptAliveConnectionsDoNotHoldUpANormalRequest) {
  TempDir dir;
  auto server =
      StartService("127.0.0.1:0", dir.Write("pages.conf", std::string(kVersion) + "keepalive_timeout = 600\n"));
  ASSERT_GE(server.port, 0) << server.failure;
  auto idle = Crowd(server.port, 500, 25, "GET /?ver HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  for (auto& client : idle) {
    const auto answer = client.ReadAnswer(10s);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
  }
  const auto answer = Get(server.port, "/?ver");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  // The idle ones were kept, not dropped to make room.
  ASSERT_TRUE(idle.front().Send("GET /?pubip HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  const auto again = idle.front().ReadAnswer(10s);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->body, "127.0.0.2");
}

// The limits: per address first, then in total; those turned away get 503
// and a log line, those held keep their place.
TEST(HostileClients, ConnectionsBeyondTheLimitsAreTurnedAwayWith503) {
  TempDir dir;
  auto server = StartService(
      "127.0.0.1:0",
      dir.Write("pages.conf", std::string(kVersion) + "max_connections = 10\nmax_connections_per_address = 4\n"));
  ASSERT_GE(server.port, 0) << server.failure;
  const std::string partial = "GET /?ver HTTP/1.1\r\n";
  auto held = Crowd(server.port, 4, 4, partial);  // 127.0.0.2, full
  Probe fifth(server.port, "127.0.0.2");
  const auto refusedThere = fifth.ReadAnswer(10s);
  ASSERT_TRUE(refusedThere);
  EXPECT_EQ(refusedThere->status, 503);
  EXPECT_TRUE(fifth.ClosedWithin(10s));

  for (const char* from : {"127.0.0.3", "127.0.0.3", "127.0.0.3", "127.0.0.3", "127.0.0.4"}) {
    held.emplace_back(server.port, from);
    ASSERT_TRUE(held.back().Send(partial));
  }
  // The tenth: answered, and kept alive, so it stays one of the ten.
  Probe tenth(server.port, "127.0.0.5");
  ASSERT_TRUE(tenth.Send("GET /?ver HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  const auto served = tenth.ReadAnswer(10s);
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 200);
  const auto full = Get(server.port, "/?ver", "127.0.0.6");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->status, 503);
  for (auto& client : held) EXPECT_FALSE(client.AnswerWaiting());

  server.process->Signal(SIGTERM);
  EXPECT_EQ(server.process->WaitExit(10s), 0);
  // The stop answers the nine heads still under way 408 after its grace.
  std::vector<std::string> want = {"127.0.0.2 - - 503 20", "127.0.0.4 GET /?ver 408 16", "127.0.0.5 GET /?ver 200 5",
                                   "127.0.0.6 - - 503 20"};
  for (const char* from : {"127.0.0.2", "127.0.0.3"})
    want.insert(want.end(), 4, std::string(from) + " GET /?ver 408 16");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(LogEntries(server.process->Stderr()), want);
}

// What a head sends past its limits, in chunks, until the answer comes.
struct FloodCase {
  const char* why;
  std::string opening;
  std::string repeated;
  int status;
  std::string logged;  // the log line without time
};

// Eight clients at once each send up to a million header lines (14 MB): each
// is refused as soon as its head passes a limit, and the process stays
// small. Without the limits, eight such requests took 888 MB.
TEST(HostileClients, HeaderFloodsAreRefusedAndMemoryStaysBounded) {
  const std::string target(300, 'a');
  const FloodCase cases[] = {
      {"a million header lines", "GET /?ver HTTP/1.1\r\n", "X-Flood-00: 1\r\n", 431, "127.0.0.1 GET /?ver 431 32"},
      {"one endless header line", "GET /?ver HTTP/1.1\r\nX-Flood: ", "aaaaaaaaaaaaaa", 431,
       "127.0.0.1 GET /?ver 431 32"},
      {"an endless target", "GET /", "aaaaaaaaaaaaaa", 414, "127.0.0.1 GET /" + std::string(255, 'a') + "... 414 13"},
  };
  // The idle service takes under 4 MB here; the floods must add next to
  // nothing (the README's bound).
  constexpr long kPeakBoundKb = 16 * 1024;
  TempDir dir;
  auto server = StartService("127.0.0.1:0", dir.Write("pages.conf", kVersion));
  ASSERT_GE(server.port, 0) << server.failure;
  std::vector<std::string> wantLog;
  for (const auto& c : cases) {
    std::string chunk;
    while (chunk.size() < 65536) chunk += c.repeated;
    std::vector<Probe> floods;
    for (int i = 0; i < 8; ++i) {
      floods.emplace_back(server.port);
      ASSERT_TRUE(floods.back().Send(c.opening)) << c.why;
    }
    std::vector<bool> done(floods.size(), false);
    const std::size_t chunks = 14'000'000 / chunk.size();
    for (std::size_t n = 0; n < chunks; ++n) {
      for (std::size_t i = 0; i < floods.size(); ++i) {
        if (!done[i]) done[i] = floods[i].AnswerWaiting() || !floods[i].Send(chunk);
      }
    }
    for (auto& flood : floods) {
      const auto answer = flood.ReadAnswer(10s);
      ASSERT_TRUE(answer) << c.why;
      EXPECT_EQ(answer->status, c.status) << c.why;
      wantLog.push_back(c.logged);
    }
  }
  const long peakKb = StatusKb(server.process->Pid(), "VmHWM");
  EXPECT_GT(peakKb, 0);
  EXPECT_LT(peakKb, kPeakBoundKb);
  std::sort(wantLog.begin(), wantLog.end());
  server.process->Signal(SIGTERM);
  EXPECT_EQ(server.process->WaitExit(10s), 0);
  EXPECT_EQ(LogEntries(server.process->Stderr()), wantLog);
}

struct RefusedCase {
  const char* why;
  std::string request;
  int status;
  std::string logged;      // the log line without time
  bool thenClose = false;  // the client ends its side after the request
};

// Refused requests are logged as carefully as answered ones: caller,
// method, target (escaped), status and bytes.
TEST(HostileClients, RefusedRequestsAreAnsweredAndLogged) {
  const RefusedCase cases[] = {
      {"line break in the target", "GET /?a\rb HTTP/1.1\r\n\r\n", 400, "127.0.0.1 GET /?a\\x0Db 400 12"},
      {"not HTTP", "HELLO\r\n\r\n", 400, "127.0.0.1 HELLO - 400 12"},
      {"another method", "POST /?ver HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405, "127.0.0.1 POST /?ver 405 19"},
      {"a body", "GET /?ver HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 413, "127.0.0.1 GET /?ver 413 18"},
      {"a later HTTP", "GET /?ver HTTP/2.0\r\n\r\n", 400, "127.0.0.1 GET /?ver 400 12"},
      {"an escape in the target", "GET /?q=\x1B[2J HTTP/1.1\r\n\r\n", 400, "127.0.0.1 GET /?q=\\x1B[2J 400 12"},
      // Served: bytes past ASCII are allowed in a target, and only the log escapes them.
      {"bytes that are not UTF-8", "GET /?q=\xFF\xC3\xA9 HTTP/1.1\r\n\r\n", 404,
       "127.0.0.1 GET /?q=\\xFF\xC3\xA9 404 14"},
      {"too many header lines",
       "GET /?ver HTTP/1.1\r\n" +
           [] {
             std::string lines;
             for (int i = 0; i < 65; ++i) lines += "X-" + std::to_string(i) + ": 1\r\n";
             return lines;
           }() +
           "\r\n",
       431, "127.0.0.1 GET /?ver 431 32"},
      {"a head cut short", "GET /?ver HTTP/1.1\r\nHost: 1", 400, "127.0.0.1 GET /?ver 400 12", true},
      {"a request line and no more", "GET /?ver HTTP/1.1\r\n", 400, "127.0.0.1 GET /?ver 400 12", true},
  };
  TempDir dir;
  auto server = StartService("127.0.0.1:0", dir.Write("pages.conf", kVersion));
  ASSERT_GE(server.port, 0) << server.failure;
  std::vector<std::string> wantLog;
  for (const auto& c : cases) {
    Probe client(server.port);
    ASSERT_TRUE(client.Send(c.request)) << c.why;
    if (c.thenClose) shutdown(client.Fd(), SHUT_WR);
    const auto answer = client.ReadAnswer(10s);
    ASSERT_TRUE(answer) << c.why;
    EXPECT_EQ(answer->status, c.status) << c.why;
    wantLog.push_back(c.logged);
  }
  std::sort(wantLog.begin(), wantLog.end());
  server.process->Signal(SIGTERM);
  EXPECT_EQ(server.process->WaitExit(10s), 0);
  EXPECT_EQ(LogEntries(server.process->Stderr()), wantLog);
}

}  // namespace
}  // namespace runvane::service
