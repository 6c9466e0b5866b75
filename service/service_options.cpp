/*
 * Turns the program's arguments into Options. ParseOptions walks them left to right: flags set
 * booleans, while --listen and --config take the next argument as their value. ParseListen splits
 * a listen address at its last colon into host and port. The first bad argument stops the walk
 * with a one-line error and leaves ok false. A later option of the same name overrides an earlier
 * one.
 */
#include "service/service_options.h"

#include "service/service_config.h"

namespace runvane::service {
namespace {

// "127.0.0.1:8080", "[::1]:8080", "localhost:0".
bool ParseListen(std::string_view text, std::string& host, int& port) {
  // The last colon parts off the port, so an IPv6 host's own colons stay in the host: "[::1]:8080"
  // splits into "[::1]" and "8080".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string_view h = text.substr(0, colon);
  // Brackets come off only when they enclose the whole host. "[::1" keeps its bracket and, having
  // a colon, is refused below.
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') {
    h = h.substr(1, h.size() - 2);
  } else if (h.find(':') != std::string_view::npos) {
    return false;  // an IPv6 host without brackets is ambiguous
  }
  const std::string_view p = text.substr(colon + 1);
  // An empty host (":8080") is refused. A port longer than five characters is refused before it is
  // parsed, and a five-digit one above 65535 fails the range check.
  if (h.empty() || p.size() > 5 || !ParseIndex(p, port) || port > 65535) return false;
  host = h;
  return true;
}

}  // namespace

OptionsResult ParseOptions(const std::vector<std::string_view>& args) {
  OptionsResult result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Without a following argument, --listen and --config fall through to the "needs a value"
    // branch instead of reading past the end.
    const bool hasValue = i + 1 < args.size();
    if (arg == "--help" || arg == "-h") {
      result.options.help = true;
    } else if (arg == "--version") {
      result.options.version = true;
    } else if (arg == "--listen" && hasValue) {
      // The pre-increment consumes the value, so the loop does not take it for an option.
      const std::string_view value = args[++i];
      if (!ParseListen(value, result.options.host, result.options.port)) {
        result.error = "--listen wants HOST:PORT with a port from 0 to 65535, not '" + std::string(value) + "'";
        return result;
      }
    } else if (arg == "--config" && hasValue) {
      result.options.config = args[++i];
    } else if (arg == "--listen" || arg == "--config") {
      result.error = std::string(arg) + " needs a value (try --help)";
      return result;
    } else {
      result.error = "unknown option '" + std::string(arg) + "' (try --help)";
      return result;
    }
  }
  result.ok = true;
  return result;
}

}  // namespace runvane::service
