// The Win32 desktop's HTTP GET against listeners of the test's own on
// 127.0.0.1, its ANSI code page conversion and its window close.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <string>
#include <thread>

#include "desktop/win32_desktop_win.h"

namespace runvane::desktop {
namespace {

// A listening socket on 127.0.0.1 with a free port; its thread accepts one
// connection, reads the request and then sends `reply` (or, when empty,
// nothing at all until the client leaves).
class Listener {
 public:
  explicit Listener(std::string reply) : reply_(std::move(reply)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int size = sizeof address;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    listen(socket_, 1);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Listener() {
    closesocket(socket_);
    thread_.join();
    WSACleanup();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/runvane/?ver"; }

 private:
  void Serve() {
    const SOCKET client = accept(socket_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    std::string request;
    char buffer[1024];
    int got = 0;
    while (request.find("\r\n\r\n") == std::string::npos && (got = recv(client, buffer, sizeof buffer, 0)) > 0) {
      request.append(buffer, got);
    }
    if (!reply_.empty()) {
      send(client, reply_.data(), static_cast<int>(reply_.size()), 0);
      shutdown(client, SD_SEND);
    }
    while (recv(client, buffer, sizeof buffer, 0) > 0) {
    }
    closesocket(client);
  }

  std::string reply_;
  SOCKET socket_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::thread thread_;
};

HttpRequest Request(const std::string& url, int phaseMs) {
  return HttpRequest{url, phaseMs, phaseMs, phaseMs, phaseMs};
}

TEST(Win32DesktopHttp, ReadsStatusAndBody) {
  Listener server("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 7\r\n\r\n2.5.1\r\n");
  const HttpResponse r = Win32Desktop().HttpGet(Request(server.Url(), 3000));
  EXPECT_TRUE(r.completed) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "2.5.1\r\n");
}

TEST(Win32DesktopHttp, AnotherStatusIsAnAnswerToo) {
  Listener server("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnone");
  const HttpResponse r = Win32Desktop().HttpGet(Request(server.Url(), 3000));
  EXPECT_TRUE(r.completed) << r.error;
  EXPECT_EQ(r.status, 404);
}

TEST(Win32DesktopHttp, ARefusedConnectionIsNoAnswer) {
  std::string url;
  { url = Listener("").Url(); }  // the port is closed again
  const HttpResponse r = Win32Desktop().HttpGet(Request(url, 1000));
  EXPECT_FALSE(r.completed);
  EXPECT_NE(r.error, 0u);
}

TEST(Win32DesktopHttp, AServerThatNeverAnswersEndsWithinThePhaseBounds) {
  Listener server("");
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse r = Win32Desktop().HttpGet(Request(server.Url(), 1000));
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  EXPECT_FALSE(r.completed);
  // Four phases of one second each; without the receive bound on the
  // request, WinHTTP would wait for minutes.
  EXPECT_LT(seconds.count(), 8);
}

TEST(Win32DesktopAnsi, AsciiStaysAndTheCodePageDecidesTheRest) {
  Win32Desktop d;
  EXPECT_EQ(d.ToAnsiCodePage("Visual C++ 2015"), "Visual C++ 2015");
  EXPECT_EQ(d.ToAnsiCodePage(""), "");
  if (GetACP() != 1252) GTEST_SKIP() << "code page " << GetACP() << ": the table below is for 1252";
  EXPECT_EQ(d.ToAnsiCodePage("\u00E9"), "\xE9");
  EXPECT_EQ(d.ToAnsiCodePage("\u20AC"), "\x80");
  EXPECT_EQ(d.ToAnsiCodePage("\u0142"), "?") << "no best fit: l with stroke is not l";
  EXPECT_EQ(d.ToAnsiCodePage("\u65E5"), "?");
}

TEST(Win32DesktopWindow, CloseWindowPostsTheCloseMessage) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  Win32Desktop().CloseWindow(reinterpret_cast<WindowHandle>(window));
  MSG msg{};
  EXPECT_TRUE(PeekMessageW(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE));
  DestroyWindow(window);
}

}  // namespace
}  // namespace runvane::desktop
