// One client connection of the event loop: reads a request's head against
// one deadline, answers it, then waits for the next request, lingers out or
// closes. Every phase has a deadline; no phase holds a thread.
//
//   head (header_timeout) -> send (send_timeout) -> idle (keepalive_timeout) -> head ...
//                                                \-> closed, or linger (1 s) -> closed
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "service/access_log.h"
#include "service/request_head.h"
#include "service/response.h"
#include "service/service_config.h"

namespace runvane::service {

class Connection;

// What a connection asks of the server that holds it.
class ConnectionOwner {
 public:
  virtual const ServiceConfig& Config() const = 0;
  // When the service stops: every deadline ends by then at the latest
  // (time_point::max() while it runs).
  virtual std::chrono::steady_clock::time_point StopDeadline() const = 0;
  virtual void Log(const LogEntry& entry) = 0;
  // Called once, when the connection's socket is closed.
  virtual void Closed(Connection& connection) = 0;

 protected:
  ~ConnectionOwner() = default;
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // `address` is the caller as the log and ?pubip show it ("::ffff:127.0.0.1").
  Connection(boost::asio::ip::tcp::socket socket, std::string address, ConnectionOwner& owner);

  // Reads the first request; its head's deadline runs from now.
  void Start();
  // The service stops: an idle connection closes now, a request under way
  // has until the owner's stop deadline and is answered "Connection: close".
  void Stop();

 private:
  enum class Phase { kHead, kSending, kIdle, kLingering, kClosed };
  using Clock = std::chrono::steady_clock;

  // No byte of the current request yet (the parser takes whole lines out
  // of the buffer as they come).
  bool NothingArrived() const;
  void ReadHead();
  void OnHead(boost::beast::error_code ec);
  void Answer();
  void Refuse(int status);
  // Logs the answer and sends it; `shape.keepAlive` holds only while the
  // service is not stopping.
  void Send(const Reply& reply, ResponseShape shape, std::string_view method, std::string_view target);
  void OnSent(boost::beast::error_code ec);
  void WaitForNextRequest();
  void Linger();
  void DiscardUntilEnd();
  void Close();
  // Arms the one timer for the current phase: `after` from now, or the stop
  // deadline if that comes first.
  void SetDeadline(std::chrono::seconds after);
  void ArmTimer(Clock::time_point deadline);
  void OnDeadline();

  boost::asio::ip::tcp::socket socket_;
  boost::asio::steady_timer timer_;
  std::string address_;
  ConnectionOwner& owner_;
  boost::beast::flat_buffer buffer_;
  std::optional<RequestHeadParser> parser_;
  std::string out_;
  Phase phase_ = Phase::kHead;
  Clock::time_point deadline_;
  unsigned deadlineGeneration_ = 0;  // a timer that wakes for an older phase is ignored
  bool headTimedOut_ = false;
  bool keepAlive_ = false;
  bool mayStillSend_ = false;  // refused mid-request: the rest may be on its way
};

}  // namespace runvane::service
