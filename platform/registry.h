// Read-only registry operations with their defined fallbacks. They decode
// what Machine::QueryValue returns; the view rule lives in the machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace runvane::platform {

// REG_SZ only, cut at the first NUL; any other type, or no value, gives the
// default. A REG_EXPAND_SZ value gives the default, not its unexpanded text.
std::string RegReadString(const Machine& m, RegRoot root, std::string_view path, std::string_view name,
                          std::string_view defaultText = {});

// REG_DWORD as a signed 32-bit number (all bits set -> -1); missing, another
// type or data longer than 4 bytes -> 0.
std::int32_t RegReadDword(const Machine& m, RegRoot root, std::string_view path, std::string_view name);

// REG_MULTI_SZ strings joined by CR LF ("a","b" -> "a\r\nb"); else the default.
std::string RegReadMultiString(const Machine& m, RegRoot root, std::string_view path, std::string_view name,
                               std::string_view defaultText = {});

// Name lists: never holding an empty name; empty when the key is missing.
std::vector<std::string> RegEnumSubKeys(const Machine& m, RegRoot root, std::string_view path);
std::vector<std::string> RegEnumValueNames(const Machine& m, RegRoot root, std::string_view path);

}  // namespace runvane::platform
