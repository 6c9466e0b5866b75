// The Win32 desktop's HTTP GET to a closed port and its ANSI code page
// conversion. Answers, statuses and a listener that never answers are
// checked end to end with listeners on the host (scripts/e2e/web.sh): a
// listener inside this process, on a thread of its own, made later
// requests of the process time out under Wine.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <string>

#include "desktop/win32_desktop_win.h"

namespace runvane::desktop {
namespace {

// A port on 127.0.0.1 that nothing listens on: bound once to learn a free
// number, then closed.
unsigned short ClosedPort() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  int size = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  closesocket(s);
  WSACleanup();
  return ntohs(address.sin_port);
}

TEST(Win32DesktopHttp, ARefusedConnectionIsNoAnswer) {
  const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/runvane/?ver";
  const HttpResponse r = Win32Desktop().HttpGet(HttpRequest{url, 1000, 1000, 1000, 1000});
  EXPECT_FALSE(r.completed);
  EXPECT_NE(r.error, 0u);
  EXPECT_TRUE(r.body.empty());
}

TEST(Win32DesktopAnsi, AsciiStaysAndTheCodePageDecidesTheRest) {
  Win32Desktop d;
  EXPECT_EQ(d.ToAnsiCodePage("Visual C++ 2015").bytes, "Visual C++ 2015");
  EXPECT_EQ(d.ToAnsiCodePage("").bytes, "");
  if (GetACP() != 1252) GTEST_SKIP() << "code page " << GetACP() << ": the table below is for 1252";
  EXPECT_EQ(d.ToAnsiCodePage("\u00E9").bytes, "\xE9");
  EXPECT_EQ(d.ToAnsiCodePage("\u20AC").bytes, "\x80");
  EXPECT_EQ(d.ToAnsiCodePage("\u0142").bytes, "?") << "no best fit: l with stroke is not l";
  EXPECT_EQ(d.ToAnsiCodePage("\u65E5").bytes, "?");
}

}  // namespace
}  // namespace runvane::desktop
