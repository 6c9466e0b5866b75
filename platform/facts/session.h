// Facts about the logged-on session: who runs the program, on which
// computer, with which rights. Each field is empty when Windows could not
// tell (the call failed, the function is missing, the variable is unset).
#pragma once

#include <optional>
#include <string>

namespace runvane::platform {

struct SessionFacts {
  std::optional<bool> isUserAnAdmin;        // shell32 IsUserAnAdmin
  std::optional<std::string> computerName;  // %COMPUTERNAME%, "DESKTOP-4F2K9QP"
  std::optional<std::string> userName;      // %USERNAME%, "Dana"
};

}  // namespace runvane::platform
