// Whether the program runs with administrator rights, as the header label
// and the reports show it.
#pragma once

#include <optional>
#include <string>

#include "platform/machine.h"

namespace runvane::sysinfo {

// "Admin mode" when the shell's admin query said yes, else "User mode"
// (also when the query failed or is missing).
std::string PrivilegeText(std::optional<bool> isUserAnAdmin);

std::string GetPrivilegeText(const platform::Machine& m);

}  // namespace runvane::sysinfo
