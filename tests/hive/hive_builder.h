// Writes keys of an in-memory registry into a new hive file through
// hivex's write calls, starting from the empty hive (empty_hive.h): how
// the tests turn a sample's .reg exports into the files of a Windows
// installation.
#pragma once

#include <map>
#include <string>

#include "platform/snapshot/registry_store.h"

namespace runvane::hivetest {

// The keys below `prefix` of `root` ("SOFTWARE" of HKLM, "" of HKCU) become
// the hive at `path`: the prefix key is its root. A direct subkey of the
// prefix named in `rename` is written under the other name, letter case
// ignored ({"CurrentControlSet", "ControlSet001"}). False with `error` set
// when hivex refuses.
bool WriteHive(const platform::RegistryStore& store, platform::RegRoot root, const std::string& prefix,
               const std::string& path, std::string& error, const std::map<std::string, std::string>& rename = {});

}  // namespace runvane::hivetest
