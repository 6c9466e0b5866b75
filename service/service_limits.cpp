#include "service/service_limits.h"

namespace runvane::service {

std::span<const LimitSetting> LimitSettings() {
  // The bounds keep a typo from disabling a limit: no deadline past an
  // hour, no head past 64 KiB, no more connections than a process has files.
  static constexpr LimitSetting kSettings[] = {
      {"header_timeout", &ServiceLimits::header_timeout, 1, 3600, "s"},
      {"keepalive_timeout", &ServiceLimits::keepalive_timeout, 1, 3600, "s"},
      {"send_timeout", &ServiceLimits::send_timeout, 1, 3600, "s"},
      {"max_header_bytes", &ServiceLimits::max_header_bytes, 512, 65536, "bytes"},
      {"max_header_fields", &ServiceLimits::max_header_fields, 1, 1000, ""},
      {"max_connections", &ServiceLimits::max_connections, 1, 1000000, ""},
      {"max_connections_per_address", &ServiceLimits::max_connections_per_address, 1, 1000000, ""},
  };
  return kSettings;
}

}  // namespace runvane::service
