#include "sysinfo/privilege.h"

namespace runvane::sysinfo {

std::string PrivilegeText(std::optional<bool> isUserAnAdmin) {
  return isUserAnAdmin.value_or(false) ? "Admin mode" : "User mode";
}

}  // namespace runvane::sysinfo
