// The machine contract: one table of cases per capability of
// platform::Machine, run against every implementation of it. The snapshot
// machine runs it on the host (tests/core/snapshot_contract_test.cpp), the
// Win32 machine under Wine (tests/win/win32_contract_win_test.cpp), so the
// two are held to one behaviour: where they differ, one of them is wrong.
//
// Each case lays down what it needs on a machine under test (a registry
// value below a scratch key, a file in a scratch folder, an environment
// variable of the session) and reads it back through the Machine interface
// and the program's registry operations. The suites are defined once
// (machine_contract.cpp); a test file instantiates them for its machine:
//
//   const contract::Implementation kSnapshot{"Snapshot", [] { return ...; }};
//   RUNVANE_INSTANTIATE_MACHINE_CONTRACT(Snapshot, kSnapshot);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/machine.h"

namespace runvane::contract {

// A machine and the means to lay things down on it. Everything laid down is
// gone again when the object is destroyed.
class MachineUnderTest {
 public:
  virtual ~MachineUnderTest() = default;

  virtual const platform::Machine& Machine() const = 0;

  // A key path, relative to either root, that no one else uses and that
  // does not exist yet: "SOFTWARE\RunvaneContract-42-5316".
  virtual std::string ScratchKey() const = 0;
  // Creates the key and its parents.
  virtual void CreateKey(platform::RegRoot root, const std::string& path) = 0;
  // Writes the value (creating the key), type and bytes exactly as given.
  virtual void SetValue(platform::RegRoot root, const std::string& path, const std::string& name,
                        const platform::RegValue& value) = 0;

  // A folder for the test's files, its path ending in a backslash:
  // "C:\users\dana\Temp\runvane-contract-42-5316\". It exists; nothing is in it.
  virtual std::string ScratchFolder() const = 0;
  // A file with these bytes, or a folder, at a full path (parents exist).
  virtual void MakeFile(const std::string& path, std::string_view bytes) = 0;
  virtual void MakeFolder(const std::string& path) = 0;

  // Sets (or, with no value, removes) an environment variable of the
  // session the machine describes: COMPUTERNAME, USERNAME.
  virtual void SetEnvironment(const std::string& name, const std::optional<std::string>& value) = 0;
  // Gives the session these rights where the machine can (true: an
  // administrator; empty: the query fails) and returns the rights the
  // session then has. A machine that cannot change its rights returns
  // them as an independent check of its own reports.
  virtual std::optional<bool> SetAdmin(std::optional<bool> wanted) = 0;
  // Makes the machine one that runs on `wanted` (IMAGE_FILE_MACHINE_*;
  // empty: one that does not tell) where the machine can, and returns the
  // machine it then runs on. A live machine cannot: it returns what Windows
  // keeps as PROCESSOR_ARCHITECTURE in the session manager's environment
  // ("AMD64"), an independent check of what IsWow64Process2 reports.
  virtual std::optional<std::uint16_t> SetNativeMachine(std::optional<std::uint16_t> wanted) = 0;
};

// The number for PROCESSOR_ARCHITECTURE as Windows writes it: "ARM64",
// "AMD64", "x86"; empty for any other text.
std::optional<std::uint16_t> MachineOfProcessorArchitecture(std::string_view text);

struct Implementation {
  const char* name;  // "Snapshot", "Win32"
  std::function<std::unique_ptr<MachineUnderTest>()> make;
};

// --- Registry values: one value laid down, read raw and as each kind.
struct ValueCase {
  const char* name;
  platform::RegValue value;
  std::string asString;  // RegReadString with the default "dflt"
  std::int32_t asDword;  // RegReadDword
  std::string asMulti;   // RegReadMultiString with the default "dflt"
};
const std::vector<ValueCase>& ValueCases();

// --- Registry keys: a layout laid down below the scratch key, then one
// path (relative to it) listed and probed.
struct KeyCase {
  const char* name;
  platform::RegRoot root;
  std::vector<std::string> keys;                            // created, in this order
  std::vector<std::pair<std::string, std::string>> values;  // {key, value name}, REG_DWORD 7, in this order
  std::string path;                                         // listed; "" is the scratch key itself
  // Subkeys in the order the registry lists them: by name, case ignored.
  std::vector<std::string> subKeys;
  // Value names in any order: Windows lists them as they were written,
  // Wine by name; the contract holds the machines to the names only.
  std::vector<std::string> valueNames;
};
const std::vector<KeyCase>& KeyCases();

// --- Files: a file or folder laid down in the scratch folder, then a path
// (relative to it) probed.
struct FileCase {
  const char* name;
  std::vector<std::string> folders;                        // made first, in this order
  std::vector<std::pair<std::string, std::string>> files;  // {path, bytes}
  std::string probe;
  std::optional<std::uint64_t> length;  // FileLength; empty: not a file
};
const std::vector<FileCase>& FileCases();

// --- The session fact family.
struct SessionCase {
  const char* name;
  std::optional<std::string> computerName;  // %COMPUTERNAME% laid down; empty: unset
  std::optional<std::string> userName;      // %USERNAME%
  std::optional<bool> admin;                // the rights asked for
  std::optional<std::string> wantComputerName;
  std::optional<std::string> wantUserName;
};
const std::vector<SessionCase>& SessionCases();

// --- The native machine: laid down, then read back.
struct NativeMachineCase {
  const char* name;
  std::optional<std::uint16_t> machine;
};
const std::vector<NativeMachineCase>& NativeMachineCases();

// Failures name the case, not its bytes.
inline void PrintTo(const Implementation* i, std::ostream* os) { *os << i->name; }
inline void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
inline void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
inline void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
inline void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }
inline void PrintTo(const NativeMachineCase& c, std::ostream* os) { *os << c.name; }

// The fixtures of the suites: the machine under test is made fresh for
// each test and destroyed (with what it laid down) after it.
template <typename Case>
class ContractTest : public ::testing::TestWithParam<std::tuple<const Implementation*, Case>> {
 protected:
  void SetUp() override { mut_ = std::get<0>(this->GetParam())->make(); }
  void TearDown() override { mut_.reset(); }
  const Case& TheCase() const { return std::get<1>(this->GetParam()); }
  MachineUnderTest& Mut() { return *mut_; }

 private:
  std::unique_ptr<MachineUnderTest> mut_;
};

// Registry rules that are no table: the default value, letter case, roots.
class RegistryContract : public ::testing::TestWithParam<const Implementation*> {
 protected:
  void SetUp() override { mut_ = GetParam()->make(); }
  void TearDown() override { mut_.reset(); }
  MachineUnderTest& Mut() { return *mut_; }

 private:
  std::unique_ptr<MachineUnderTest> mut_;
};

using RegistryValueContract = ContractTest<ValueCase>;
using RegistryKeyContract = ContractTest<KeyCase>;
using FileProbeContract = ContractTest<FileCase>;
using SessionContract = ContractTest<SessionCase>;
using NativeMachineContract = ContractTest<NativeMachineCase>;

// Test names: the case's name ("sz_empty").
struct CaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return std::get<1>(info.param).name;
  }
};

}  // namespace runvane::contract

// Instantiates every suite of the contract for one implementation, inside
// namespace runvane::contract.
#define RUNVANE_INSTANTIATE_MACHINE_CONTRACT(Prefix, implementation)                                                   \
  INSTANTIATE_TEST_SUITE_P(Prefix, RegistryContract, ::testing::Values(&(implementation)),                             \
                           [](const auto& info) { return std::string(info.param->name); });                            \
  INSTANTIATE_TEST_SUITE_P(Prefix, RegistryValueContract,                                                              \
                           ::testing::Combine(::testing::Values(&(implementation)),                                    \
                                              ::testing::ValuesIn(::runvane::contract::ValueCases())),                 \
                           ::runvane::contract::CaseName());                                                           \
  INSTANTIATE_TEST_SUITE_P(                                                                                            \
      Prefix, RegistryKeyContract,                                                                                     \
      ::testing::Combine(::testing::Values(&(implementation)), ::testing::ValuesIn(::runvane::contract::KeyCases())),  \
      ::runvane::contract::CaseName());                                                                                \
  INSTANTIATE_TEST_SUITE_P(                                                                                            \
      Prefix, FileProbeContract,                                                                                       \
      ::testing::Combine(::testing::Values(&(implementation)), ::testing::ValuesIn(::runvane::contract::FileCases())), \
      ::runvane::contract::CaseName());                                                                                \
  INSTANTIATE_TEST_SUITE_P(Prefix, SessionContract,                                                                    \
                           ::testing::Combine(::testing::Values(&(implementation)),                                    \
                                              ::testing::ValuesIn(::runvane::contract::SessionCases())),               \
                           ::runvane::contract::CaseName());                                                           \
  INSTANTIATE_TEST_SUITE_P(Prefix, NativeMachineContract,                                                              \
                           ::testing::Combine(::testing::Values(&(implementation)),                                    \
                                              ::testing::ValuesIn(::runvane::contract::NativeMachineCases())),         \
                           ::runvane::contract::CaseName())
