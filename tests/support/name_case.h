// One row of a name table test: a raw name as an uninstall entry or a driver
// list holds it, and what the cleaning or classifying function makes of it.
#pragma once

namespace runvane::testing {

struct NameCase {
  const char* why;
  const char* name;
  const char* want;  // "" = nothing (no line)
};

}  // namespace runvane::testing
