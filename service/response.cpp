#include "service/response.h"

// Boost 1.74's status.hpp writes to a stream without including <ostream>.
#include <boost/beast/http/status.hpp>
#include <ostream>

namespace runvane::service {
namespace {

std::string Reason(int status) {
  namespace http = boost::beast::http;
  const auto reason = http::obsolete_reason(http::int_to_status(static_cast<unsigned>(status)));
  return std::string(reason.data(), reason.size());
}

}  // namespace

std::string ResponseBytes(const Reply& reply, const ResponseShape& shape) {
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  // The public address differs per caller: no proxy may keep an answer.
  out += "Content-Type: text/plain; charset=utf-8\r\nCache-Control: no-store\r\n";
  if (!reply.location.empty()) out += "Location: " + reply.location + "\r\n";
  if (reply.status == 405) out += "Allow: GET, HEAD\r\n";
  out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  if (!shape.keepAlive) {
    out += "Connection: close\r\n";
  } else if (shape.version == 10) {
    out += "Connection: keep-alive\r\n";
  }
  out += "\r\n";
  if (!shape.head) out += reply.body;
  return out;
}

Reply Refusal(int status) { return {status, Reason(status) + "\n", ""}; }

}  // namespace runvane::service
