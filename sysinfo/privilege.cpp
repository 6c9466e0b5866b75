/*
 * Turns the session's optional administrator answer into the mode label; a missing answer counts
 * as not admin.
 */
#include "sysinfo/privilege.h"

namespace runvane::sysinfo {

std::string PrivilegeText(std::optional<bool> isUserAnAdmin) {
  return isUserAnAdmin.value_or(false) ? "Admin mode" : "User mode";
}

std::string GetPrivilegeText(const platform::Machine& m) { return PrivilegeText(m.Session().isUserAnAdmin); }

}  // namespace runvane::sysinfo
