// The fact sections of machine.ini: one reader per fact family, each
// turning its section into the family's record on the snapshot machine.
//
//   [session]
//   admin = 1                    ; IsUserAnAdmin: 1, 0, or absent (call failed)
//   computer_name = DESKTOP-4F2K9QP  ; %COMPUTERNAME%; absent or empty: unset
//   user_name = Dana
//
// Keys a reader does not know are ignored, so a newer description still
// loads; a known key with a malformed value is an error.
#pragma once

#include <string>

#include "platform/snapshot/machine_ini.h"

namespace runvane::platform {

class SnapshotMachine;

struct FactSectionResult {
  bool known = false;  // a fact section of this name exists
  int line = 0;        // where a malformed value stands; 0 when read
  std::string error;   // "admin must be 0 or 1"
};

FactSectionResult ReadFactSection(const IniSection& section, SnapshotMachine& machine);

}  // namespace runvane::platform
