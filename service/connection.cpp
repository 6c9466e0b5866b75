#include "service/connection.h"

#include <array>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <ctime>

#include "service/routes.h"

namespace runvane::service {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::beast::error_code;

// After the last answer to a client that may still be sending (a refused
// header flood, a body, pipelined requests), what arrives is read and
// dropped for this long, so that closing does not reset the connection
// before the client has read the answer.
constexpr std::chrono::seconds kLinger{1};

bool IsHeadTooLarge(const error_code& ec) {
  return ec == http::error::header_limit || ec == http::error::buffer_overflow;
}

bool IsParseError(const error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_target).category();
}

bool IsEndOfInput(const error_code& ec) {
  return ec == http::error::end_of_stream || ec == http::error::partial_message || ec == asio::error::eof;
}

}  // namespace

Connection::Connection(asio::ip::tcp::socket socket, std::string address, ConnectionOwner& owner)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      address_(std::move(address)),
      owner_(owner),
      buffer_(static_cast<std::size_t>(owner.Config().limits.max_header_bytes)) {}

void Connection::Start() {
  SetDeadline(std::chrono::seconds(owner_.Config().limits.header_timeout));
  ReadHead();
}

void Connection::Stop() {
  switch (phase_) {
    case Phase::kIdle:
    case Phase::kLingering:
      Close();
      break;
    case Phase::kHead:
      if (NothingArrived()) {
        Close();
      } else {
        ArmTimer(std::min(deadline_, owner_.StopDeadline()));
      }
      break;
    case Phase::kSending:
      keepAlive_ = false;
      ArmTimer(std::min(deadline_, owner_.StopDeadline()));
      break;
    case Phase::kClosed:
      break;
  }
}

bool Connection::NothingArrived() const { return buffer_.size() == 0 && !(parser_ && parser_->got_some()); }

// The head's deadline is set by whoever starts the head: Start() from the
// accept, WaitForNextRequest() from the first byte of the next request.
void Connection::ReadHead() {
  phase_ = Phase::kHead;
  headTimedOut_ = false;
  const ServiceLimits& limits = owner_.Config().limits;
  parser_.emplace(limits.max_header_bytes, limits.max_header_fields);
  http::async_read_header(socket_, buffer_, *parser_,
                          [self = shared_from_this()](error_code ec, std::size_t) { self->OnHead(ec); });
}

void Connection::OnHead(error_code ec) {
  if (phase_ != Phase::kHead) return;  // closed meanwhile
  if (!ec) return Answer();
  if (headTimedOut_) return Refuse(408);
  // The parser takes the request line as soon as it is whole.
  if (IsHeadTooLarge(ec)) return Refuse(parser_->Method().empty() ? 414 : 431);
  if (IsEndOfInput(ec) && NothingArrived()) return Close();  // closed between requests
  if (IsEndOfInput(ec) || IsParseError(ec)) return Refuse(400);
  Close();  // the socket failed (reset, aborted by a stop): no one to answer
}

void Connection::Answer() {
  const RequestHeadParser& head = *parser_;
  const bool isGet = head.Method() == "GET";
  const bool isHead = head.Method() == "HEAD";
  Reply reply;
  bool keepAlive = head.keep_alive();
  if (head.HasBody()) {
    reply = Refusal(413);  // its body is not read, so the connection cannot go on
    keepAlive = false;
    mayStillSend_ = true;
  } else if (isGet || isHead) {
    reply = Route(owner_.Config(), QueryOf(head.Target()), address_);
  } else {
    reply = Refusal(405);
  }
  Send(reply, {keepAlive, head.Version(), isHead}, head.Method(), head.Target());
}

void Connection::Refuse(int status) {
  HeadPreview seen;
  if (parser_ && !parser_->Method().empty()) {
    seen.method = parser_->Method();
    seen.target = parser_->Target();
  } else {
    seen = PreviewOf({static_cast<const char*>(buffer_.data().data()), buffer_.size()});
  }
  buffer_.consume(buffer_.size());
  mayStillSend_ = true;
  Send(Refusal(status), {}, seen.method, seen.target);
}

void Connection::Send(const Reply& reply, ResponseShape shape, std::string_view method, std::string_view target) {
  shape.keepAlive = shape.keepAlive && owner_.StopDeadline() == Clock::time_point::max();
  keepAlive_ = shape.keepAlive;
  out_ = ResponseBytes(reply, shape);
  owner_.Log({std::time(nullptr), address_, method, target, reply.status, shape.head ? 0 : reply.body.size()});
  parser_.reset();
  phase_ = Phase::kSending;
  SetDeadline(std::chrono::seconds(owner_.Config().limits.send_timeout));
  asio::async_write(socket_, asio::buffer(out_),
                    [self = shared_from_this()](error_code ec, std::size_t) { self->OnSent(ec); });
}

void Connection::OnSent(error_code ec) {
  if (phase_ != Phase::kSending) return;
  if (ec) return Close();
  out_.clear();
  if (keepAlive_) return WaitForNextRequest();
  error_code unknown;
  if (mayStillSend_ || buffer_.size() > 0 || socket_.available(unknown) > 0 || unknown) return Linger();
  Close();  // a request that asked to close, and nothing after it
}

void Connection::WaitForNextRequest() {
  const ServiceLimits& limits = owner_.Config().limits;
  if (buffer_.size() > 0) {  // the client sent its next request already
    SetDeadline(std::chrono::seconds(limits.header_timeout));
    return ReadHead();
  }
  // An idle connection holds no buffer: a thousand of them cost little.
  phase_ = Phase::kIdle;
  buffer_.shrink_to_fit();
  SetDeadline(std::chrono::seconds(limits.keepalive_timeout));
  socket_.async_wait(asio::ip::tcp::socket::wait_read, [self = shared_from_this()](error_code ec) {
    if (self->phase_ != Phase::kIdle) return;
    if (ec) return self->Close();
    self->SetDeadline(std::chrono::seconds(self->owner_.Config().limits.header_timeout));
    self->ReadHead();
  });
}

void Connection::Linger() {
  phase_ = Phase::kLingering;
  error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  SetDeadline(kLinger);
  DiscardUntilEnd();
}

void Connection::DiscardUntilEnd() {
  // One loop thread: every lingering connection may read into the same
  // scratch space, since nothing ever looks at what lands there.
  static std::array<char, 16384> discarded;
  socket_.async_read_some(asio::buffer(discarded), [self = shared_from_this()](error_code ec, std::size_t) {
    if (self->phase_ != Phase::kLingering) return;
    if (ec) return self->Close();
    self->DiscardUntilEnd();
  });
}

void Connection::Close() {
  if (phase_ == Phase::kClosed) return;
  phase_ = Phase::kClosed;
  error_code ignored;
  timer_.cancel();
  socket_.close(ignored);
  owner_.Closed(*this);
}

void Connection::SetDeadline(std::chrono::seconds after) {
  ArmTimer(std::min(Clock::now() + after, owner_.StopDeadline()));
}

void Connection::ArmTimer(Clock::time_point deadline) {
  deadline_ = deadline;
  const unsigned generation = ++deadlineGeneration_;
  timer_.expires_at(deadline_);
  timer_.async_wait([self = shared_from_this(), generation](error_code ec) {
    if (ec || generation != self->deadlineGeneration_) return;
    self->OnDeadline();
  });
}

void Connection::OnDeadline() {
  if (phase_ == Phase::kHead) {
    // The read ends with operation_aborted, and OnHead answers 408.
    headTimedOut_ = true;
    error_code ignored;
    socket_.cancel(ignored);
    return;
  }
  Close();  // idle too long, not reading its answer, or done lingering
}

}  // namespace runvane::service
