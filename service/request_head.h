// The head of one request as the service reads it: Beast's parser keeps the
// method and target and counts the header lines against the limit, and
// nothing else (a flood of headers costs no memory past the head's bytes).
// It takes the request line as soon as that is whole; of a head refused or
// cut short before, what the log can still tell is read from its raw bytes.
#pragma once

#include <boost/beast/http/basic_parser.hpp>
#include <string>
#include <string_view>

namespace runvane::service {

class RequestHeadParser : public boost::beast::http::basic_parser<true> {
 public:
  // More than `maxFields` header lines end the parse with header_limit,
  // as more than `maxBytes` of head do.
  RequestHeadParser(int maxBytes, int maxFields);

  const std::string& Method() const { return method_; }
  const std::string& Target() const { return target_; }
  int Version() const { return version_; }
  // Content-Length above zero, or chunked: a body the service does not read.
  bool HasBody() const;

 private:
  void on_request_impl(boost::beast::http::verb, boost::beast::string_view method, boost::beast::string_view target,
                       int version, boost::beast::error_code&) override;
  void on_response_impl(int, boost::beast::string_view, int, boost::beast::error_code&) override {}
  void on_field_impl(boost::beast::http::field, boost::beast::string_view, boost::beast::string_view,
                     boost::beast::error_code& ec) override;
  void on_header_impl(boost::beast::error_code&) override {}
  void on_body_init_impl(const boost::optional<std::uint64_t>&, boost::beast::error_code&) override {}
  std::size_t on_body_impl(boost::beast::string_view body, boost::beast::error_code&) override { return body.size(); }
  void on_chunk_header_impl(std::uint64_t, boost::beast::string_view, boost::beast::error_code&) override {}
  std::size_t on_chunk_body_impl(std::uint64_t, boost::beast::string_view body, boost::beast::error_code&) override {
    return body.size();
  }
  void on_finish_impl(boost::beast::error_code&) override {}

  int maxFields_;
  int fields_ = 0;
  std::string method_;
  std::string target_;
  int version_ = 11;
};

// What the raw bytes of an unfinished request line show: its method and
// target as far as they arrived, the target cut at 256 bytes with "..."
// after it ("GET /aaaa...").
struct HeadPreview {
  std::string method;
  std::string target;
};
HeadPreview PreviewOf(std::string_view raw);

}  // namespace runvane::service
