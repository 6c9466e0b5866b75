// A test's client of the service on loopback: one plain socket, every wait
// bounded, so a test that expects an answer fails instead of hanging. It
// can connect from any loopback address (127.0.0.7), so that limits per
// caller count a crowd of test clients apart from the one that checks.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace runvane::test_support {

struct HttpAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::string Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
  }
};

class Probe {
 public:
  // Connected to 127.0.0.1:port from `from`; Connected() says whether it is.
  explicit Probe(int port, const char* from = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Probe() {
    if (fd_ >= 0) close(fd_);
  }
  Probe(Probe&& other) noexcept : fd_(other.fd_), received_(std::move(other.received_)) { other.fd_ = -1; }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  Probe& operator=(Probe&&) = delete;

  bool Connected() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  // All of `bytes`, or false once the server has closed or reset.
  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Whether the server has said something (or closed) already.
  bool AnswerWaiting() {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
  }

  // The next whole answer: a head, then as many body bytes as it says
  // (HEAD answers carry none: `headOnly`). None when the server closed or
  // `limit` passed first.
  std::optional<HttpAnswer> ReadAnswer(std::chrono::seconds limit, bool headOnly = false) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::size_t headEnd;
    while ((headEnd = received_.find("\r\n\r\n")) == std::string::npos) {
      if (!Receive(deadline)) return std::nullopt;
    }
    HttpAnswer answer = ParseHead(std::string_view(received_).substr(0, headEnd));
    const std::size_t length = headOnly ? 0 : std::strtoul(answer.Header("content-length").c_str(), nullptr, 10);
    while (received_.size() < headEnd + 4 + length) {
      if (!Receive(deadline)) return std::nullopt;
    }
    answer.body = received_.substr(headEnd + 4, length);
    received_.erase(0, headEnd + 4 + length);
    return answer;
  }

  // True when the server ends the connection (end of stream or a reset)
  // within `limit`; what it still sent before is kept for ReadAnswer.
  bool ClosedWithin(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (!Receive(deadline)) return !timedOut_;
    }
    return false;
  }

 private:
  // Reads what arrives before the deadline; false at its end, at the
  // connection's end or on an error (timedOut_ tells which).
  bool Receive(std::chrono::steady_clock::time_point deadline) {
    timedOut_ = false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      timedOut_ = true;
      return false;
    }
    char buffer[16384];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    received_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  static HttpAnswer ParseHead(std::string_view head) {
    HttpAnswer answer;
    const std::size_t firstSpace = head.find(' ');
    if (firstSpace != std::string_view::npos)
      answer.status = std::atoi(std::string(head.substr(firstSpace + 1, 3)).c_str());
    std::size_t lineStart = head.find("\r\n");
    while (lineStart != std::string_view::npos) {
      lineStart += 2;
      const std::size_t lineEnd = head.find("\r\n", lineStart);
      const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
      const std::size_t colon = line.find(':');
      if (colon != std::string_view::npos) {
        std::string name(line.substr(0, colon));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string_view value = line.substr(colon + 1);
        while (value.starts_with(' ')) value.remove_prefix(1);
        answer.headers[name] = std::string(value);
      }
      lineStart = lineEnd;
    }
    return answer;
  }

  int fd_ = -1;
  std::string received_;
  bool timedOut_ = false;
};

// One GET over a connection of its own, closed after the answer.
inline std::optional<HttpAnswer> Get(int port, const std::string& target, const char* from = "127.0.0.1") {
  Probe probe(port, from);
  if (!probe.Connected()) return std::nullopt;
  if (!probe.Send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) return std::nullopt;
  return probe.ReadAnswer(std::chrono::seconds(10));
}

}  // namespace runvane::test_support
