// The smallest registry hive hivex opens for writing: the regf header, one
// 4 KiB hbin holding a root key, the security record every key shares
// (hivex gives a new key its parent's) and free space. hivex cannot make a
// hive from nothing; the tests start each hive from this one.
#pragma once

#include <string>

namespace runvane::hivetest {

// Writes the empty hive to `path`; false when the file cannot be written.
bool WriteEmptyHive(const std::string& path);

}  // namespace runvane::hivetest
