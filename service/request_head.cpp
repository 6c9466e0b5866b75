/*
 * Collects the request line and a count of header fields from Beast's parser callbacks.
 * on_request_impl copies the method, target and version, on_field_impl counts each field and stops
 * the parse once there are more than maxFields, and the body callbacks take bytes without keeping
 * them. PreviewOf works on raw bytes alone, for a head the parser refused or never finished.
 */
#include "service/request_head.h"

#include <boost/beast/http/error.hpp>

namespace runvane::service {
namespace {

namespace http = boost::beast::http;

constexpr std::size_t kLoggedTarget = 256;
constexpr std::size_t kLoggedMethod = 32;

}  // namespace

RequestHeadParser::RequestHeadParser(int maxBytes, int maxFields) : maxFields_(maxFields) {
  header_limit(static_cast<std::uint32_t>(maxBytes));
}

bool RequestHeadParser::HasBody() const {
  const auto length = content_length();
  return chunked() || (length && *length > 0);
}

void RequestHeadParser::on_request_impl(http::verb, boost::beast::string_view method, boost::beast::string_view target,
                                        int version, boost::beast::error_code&) {
  method_.assign(method.data(), method.size());
  target_.assign(target.data(), target.size());
  version_ = version;
}

void RequestHeadParser::on_field_impl(http::field, boost::beast::string_view, boost::beast::string_view,
                                      boost::beast::error_code& ec) {
  // With maxFields 100, the 101st field sets the error and Beast ends the parse there.
  if (++fields_ > maxFields_) ec = http::error::header_limit;
}

HeadPreview PreviewOf(std::string_view raw) {
  HeadPreview preview;
  std::string_view line = raw.substr(0, raw.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  const std::size_t space = line.find(' ');
  // With no space, min(npos, 32) is 32, so the method is the first 32 bytes of the line.
  preview.method = line.substr(0, std::min(space, kLoggedMethod));
  if (space == std::string_view::npos) return preview;
  std::string_view target = line.substr(space + 1);
  // "GET /?ver HTTP/1.1": the version goes; a line cut short has none yet.
  const std::size_t versionStart = target.rfind(" HTTP/");
  if (versionStart != std::string_view::npos) target = target.substr(0, versionStart);
  preview.target = target.substr(0, kLoggedTarget);
  if (target.size() > kLoggedTarget) preview.target += "...";
  return preview;
}

}  // namespace runvane::service
