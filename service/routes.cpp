/*
 * Route splits the query at '&' and at the first '=' of each piece, then accepts only exact
 * shapes: one bare ver or pubip, or exactly two keys drawn from section and index, which Redirect
 * looks up in config.pages. CallerIpv4 drops an IPv4-mapped prefix and keeps the rest only if it
 * is a dotted quad.
 */
#include "service/routes.h"

#include <optional>
#include <vector>

namespace runvane::service {
namespace {

struct Param {
  std::string_view key;
  std::optional<std::string_view> value;  // none for a bare key such as "ver"
};

std::vector<Param> SplitQuery(std::string_view query) {
  std::vector<Param> params;
  if (query.empty()) return params;
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view piece = query.substr(0, amp);
    const std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos) {
      params.push_back({piece, std::nullopt});
    } else {
      // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c".
      params.push_back({piece.substr(0, eq), piece.substr(eq + 1)});
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return params;
}

// "ver" and "ver=" alike: a key that carries nothing.
bool IsBareKey(const std::vector<Param>& params, std::string_view key) {
  // value_or makes "ver" and "ver=" both match; "ver=1" and "ver&x" do not.
  return params.size() == 1 && params[0].key == key && params[0].value.value_or("").empty();
}

bool IsDottedQuad(std::string_view s) {
  int parts = 0;
  while (true) {
    const std::size_t dot = s.find('.');
    const std::string_view part = s.substr(0, dot);
    int n = 0;
    // The length check keeps "0001" out; "1.2.3" ends with three parts and fails.
    if (part.empty() || part.size() > 3 || !ParseIndex(part, n) || n > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    s.remove_prefix(dot + 1);
  }
  return parts == 4;
}

Reply NotFound(std::string why) { return {404, std::move(why) + "\n", ""}; }

Reply Redirect(const ServiceConfig& config, const std::vector<Param>& params) {
  std::optional<std::string_view> section;
  std::optional<std::string_view> index;
  for (const Param& p : params) {
    // Route passes only the keys section or index, so any key that is not section fills index. A
    // repeated key or a key with no value is a 404, so both slots are set once the loop ends.
    auto& slot = p.key == "section" ? section : index;
    if (slot || !p.value) return NotFound("unknown query");
    slot = p.value;
  }
  int n = 0;
  if (!ParseIndex(*index, n)) return NotFound("index must be a whole number from 0 up");
  const auto page = config.pages.find({std::string(*section), n});
  if (page == config.pages.end()) return NotFound("no page for " + std::string(*section) + " " + std::to_string(n));
  return {302, "moved to " + page->second + "\n", page->second};
}

}  // namespace

std::string_view QueryOf(std::string_view target) {
  const std::size_t mark = target.find('?');
  return mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
}

std::string CallerIpv4(std::string_view remoteAddress) {
  constexpr std::string_view kMapped = "::ffff:";
  if (remoteAddress.size() > kMapped.size()) {
    std::string prefix(remoteAddress.substr(0, kMapped.size()));
    for (char& c : prefix) c = c == 'F' ? 'f' : c;
    if (prefix == kMapped) remoteAddress.remove_prefix(kMapped.size());
  }
  return IsDottedQuad(remoteAddress) ? std::string(remoteAddress) : std::string();
}

Reply Route(const ServiceConfig& config, std::string_view query, std::string_view remoteAddress) {
  const auto params = SplitQuery(query);
  // The version is sent without a trailing newline.
  if (IsBareKey(params, "ver")) return {200, config.version, ""};
  if (IsBareKey(params, "pubip")) {
    const std::string ip = CallerIpv4(remoteAddress);
    if (ip.empty()) return NotFound("no IPv4 address for this caller");
    return {200, ip, ""};
  }
  const bool linkKeys = params.size() == 2 && (params[0].key == "section" || params[0].key == "index") &&
                        (params[1].key == "section" || params[1].key == "index");
  if (linkKeys) return Redirect(config, params);
  return NotFound("unknown query");
}

}  // namespace runvane::service
