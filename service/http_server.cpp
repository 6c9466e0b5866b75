/*
 * Runs the HTTP service on one io_context. Loop owns the acceptor, signal set and two timers,
 * admits sockets under a total and a per-address cap, and is the ConnectionOwner through which
 * each Connection logs and reports its close. A first SIGINT or SIGTERM sets the stop deadline,
 * closes the acceptor and stops every connection; the loop ends when the last one closes, when the
 * stop timer fires, or on a second signal. HttpServer forwards Listen, Port and Run to Loop.
 */
#include "service/http_server.h"

#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <map>
#include <unordered_map>
#include <vector>

#include "service/access_log.h"
#include "service/connection.h"
#include "service/response.h"

namespace runvane::service {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

// Requests under way when a stop signal comes may finish within this.
constexpr std::chrono::milliseconds kStopGrace{300};
// Out of file descriptors, accepting waits this long before trying again
// instead of spinning on EMFILE.
constexpr std::chrono::milliseconds kAcceptPause{100};

// A caller over IPv4 to a dual-stack socket arrives as ::ffff:a.b.c.d and
// counts as a.b.c.d.
asio::ip::address CountedAs(const asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  }
  return address;
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    // A write interrupted by a signal is retried; partial writes loop until the whole line is out.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a log that cannot be written must not stop the service
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

class HttpServer::Loop final : public ConnectionOwner {
 public:
  explicit Loop(const ServiceConfig& config)
      : config_(config), acceptor_(io_), signals_(io_, SIGINT, SIGTERM), acceptPause_(io_), stopTimer_(io_) {}

  bool Listen(const std::string& host, int port, std::string& error) {
    error_code ec;
    tcp::resolver resolver(io_);
    // passive asks for addresses to bind to; numeric_service keeps the port text from being looked
    // up as a service name.
    const auto endpoints =
        resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    // Each resolved endpoint is tried from a closed acceptor; the first that opens, binds and
    // listens wins, and error keeps the last failure's message.
    for (const auto& entry : endpoints) {
      error_code step;
      acceptor_.close(step);
      acceptor_.open(entry.endpoint().protocol(), step);
      if (!step) acceptor_.set_option(tcp::acceptor::reuse_address(true), step);
      if (!step) acceptor_.bind(entry.endpoint(), step);
      if (!step) acceptor_.listen(tcp::socket::max_listen_connections, step);
      if (!step) return true;
      error = step.message();
    }
    acceptor_.close(ec);
    return false;
  }

  // Throws when the acceptor is not open; after binding port 0 it gives the port the system chose.
  int Port() const { return acceptor_.local_endpoint().port(); }

  void Run() {
    // The signal wait is armed before the first accept; io_.run() returns once io_.stop() is
    // called or no work is left.
    signals_.async_wait([this](error_code ec, int) { OnSignal(ec); });
    Accept();
    io_.run();
  }

  const ServiceConfig& Config() const override { return config_; }
  Clock::time_point StopDeadline() const override { return stopDeadline_; }

  void Log(const LogEntry& entry) override { WriteAll(STDERR_FILENO, AccessLogLine(entry)); }

  // A connection not in the map is ignored. The per-address count is erased at zero, so
  // perAddress_ holds only addresses with live connections; while stopping, the last close ends
  // the loop.
  void Closed(Connection& connection) override {
    const auto found = connections_.find(&connection);
    if (found == connections_.end()) return;
    const auto count = perAddress_.find(found->second.address);
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    connections_.erase(found);
    if (Stopping() && connections_.empty()) io_.stop();
  }

 private:
  struct Held {
    // A weak_ptr, so the map does not keep a connection alive; the shared_from_this captures in
    // its handlers do.
    std::weak_ptr<Connection> connection;
    asio::ip::address address;  // as counted per address
  };

  // stopDeadline_ stays at max() until the first signal, so any other value means stopping.
  bool Stopping() const { return stopDeadline_ != Clock::time_point::max(); }

  void Accept() {
    acceptor_.async_accept([this](error_code ec, tcp::socket socket) {
      // operation_aborted comes from the acceptor closed by OnSignal; from then on no accept is
      // re-armed.
      if (ec == asio::error::operation_aborted || Stopping()) return;
      if (ec) {
        // Other errors, such as running out of descriptors, wait kAcceptPause; a pause cancelled
        // by the stop arms no accept.
        acceptPause_.expires_after(kAcceptPause);
        acceptPause_.async_wait([this](error_code waited) {
          if (!waited) Accept();
        });
        return;
      }
      Admit(std::move(socket));
      Accept();
    });
  }

  void Admit(tcp::socket socket) {
    error_code ec;
    const tcp::endpoint peer = socket.remote_endpoint(ec);
    if (ec) return;  // gone already
    socket.set_option(tcp::no_delay(true), ec);
    const std::string shown = peer.address().to_string();
    const asio::ip::address counted = CountedAs(peer.address());
    // operator[] creates a zero count for a new address, erased again if the caller is turned
    // away, so refused callers leave no entry.
    int& fromThere = perAddress_[counted];
    const ServiceLimits& limits = config_.limits;
    // With max_connections 100 and 100 held, or this address at its own cap, the caller gets a 503
    // and counts toward neither cap.
    if (static_cast<int>(connections_.size()) >= limits.max_connections ||
        fromThere >= limits.max_connections_per_address) {
      if (fromThere == 0) perAddress_.erase(counted);
      return TurnAway(std::move(socket), shown);
    }
    ++fromThere;
    auto connection = std::make_shared<Connection>(std::move(socket), shown, *this);
    // The entry exists before Start arms any handler, so a later Closed always finds it.
    connections_.emplace(connection.get(), Held{connection, counted});
    connection->Start();
  }

  // One try to say 503 without waiting: a fresh socket's send buffer is
  // empty, so the few bytes go unless the caller is gone.
  void TurnAway(tcp::socket socket, const std::string& shown) {
    const Reply refusal = Refusal(503);
    const std::string bytes = ResponseBytes(refusal, {});
    error_code ec;
    socket.non_blocking(true, ec);
    socket.send(asio::buffer(bytes), 0, ec);
    // The logged size is the refusal's body size, whatever the send managed.
    Log({std::time(nullptr), shown, "", "", refusal.status, refusal.body.size()});
    socket.shutdown(tcp::socket::shutdown_send, ec);
    socket.close(ec);
  }

  void OnSignal(error_code ec) {
    if (ec) return;
    if (Stopping()) return io_.stop();  // a second signal: at once
    // Set before connections are stopped: Connection::Stop, SetDeadline and Send read StopDeadline
    // to cap timers and drop keep-alive.
    stopDeadline_ = Clock::now() + kStopGrace;
    // Re-armed so a second signal reaches the immediate stop above.
    signals_.async_wait([this](error_code again, int) { OnSignal(again); });
    error_code ignored;
    acceptor_.close(ignored);
    acceptPause_.cancel();
    // A client that keeps its connection busy past the grace is cut when
    // the loop stops.
    stopTimer_.expires_at(stopDeadline_ + std::chrono::milliseconds(100));
    stopTimer_.async_wait([this](error_code waited) {
      if (!waited) io_.stop();
    });
    // Connections are locked into a local vector first, since Stop may Close at once and Closed
    // erases from connections_.
    std::vector<std::shared_ptr<Connection>> held;
    for (const auto& [raw, entry] : connections_) {
      if (auto connection = entry.connection.lock()) held.push_back(std::move(connection));
    }
    for (const auto& connection : held) connection->Stop();
    // With no connection left, no Closed call would stop the loop, so it stops here.
    if (connections_.empty()) io_.stop();
  }

  const ServiceConfig& config_;
  // Concurrency hint 1: one thread runs every handler, which the shared scratch buffer of
  // lingering connections relies on.
  asio::io_context io_{1};
  tcp::acceptor acceptor_;
  asio::signal_set signals_;
  asio::steady_timer acceptPause_;
  asio::steady_timer stopTimer_;
  Clock::time_point stopDeadline_ = Clock::time_point::max();
  std::unordered_map<Connection*, Held> connections_;
  std::map<asio::ip::address, int> perAddress_;
};

HttpServer::HttpServer(const ServiceConfig& config) : loop_(std::make_unique<Loop>(config)) {}
HttpServer::~HttpServer() = default;

bool HttpServer::Listen(const std::string& host, int port, std::string& error) {
  return loop_->Listen(host, port, error);
}
int HttpServer::Port() const { return loop_->Port(); }
void HttpServer::Run() { loop_->Run(); }

}  // namespace runvane::service
