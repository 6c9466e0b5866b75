// The machine contract (tests/contract) run against the snapshot machine.
// Registry values and files are laid down with its setters; the session is
// laid down as the [session] lines of machine.ini that describe it, read by
// the same reader LoadSnapshot uses.
#include <map>

#include "machine_contract.h"
#include "platform/snapshot/fact_sections.h"
#include "platform/snapshot/machine_ini.h"
#include "platform/snapshot/snapshot_machine.h"

namespace runvane::contract {
namespace {

class SnapshotUnderTest final : public MachineUnderTest {
 public:
  const platform::Machine& Machine() const override { return machine_; }

  std::string ScratchKey() const override { return "SOFTWARE\\RunvaneContract"; }
  void CreateKey(platform::RegRoot root, const std::string& path) override {
    machine_.Registry().CreateKey(root, path);
  }
  void SetValue(platform::RegRoot root, const std::string& path, const std::string& name,
                const platform::RegValue& value) override {
    machine_.Registry().SetValue(root, path, name, value);
  }

  std::string ScratchFolder() const override { return "C:\\Windows\\Temp\\runvane-contract\\"; }
  void MakeFile(const std::string& path, std::string_view bytes) override { machine_.AddFile(path, bytes.size()); }
  // A snapshot records files only: a folder is a path that is no file.
  void MakeFolder(const std::string&) override {}

  void SetEnvironment(const std::string& name, const std::optional<std::string>& value) override {
    const std::string key = name == "COMPUTERNAME" ? "computer_name" : name == "USERNAME" ? "user_name" : "";
    ASSERT_FALSE(key.empty()) << "machine.ini describes no variable " << name;
    if (value) {
      sessionLines_[key] = *value;
    } else {
      sessionLines_.erase(key);
    }
    ApplySession();
  }

  std::optional<bool> SetAdmin(std::optional<bool> wanted) override {
    if (wanted) {
      sessionLines_["admin"] = *wanted ? "1" : "0";
    } else {
      sessionLines_.erase("admin");
    }
    ApplySession();
    return wanted;
  }

  std::optional<std::uint16_t> SetNativeMachine(std::optional<std::uint16_t> wanted) override {
    machine_.SetNativeMachine(wanted);
    return wanted;
  }

 private:
  void ApplySession() {
    std::string text = "[session]\n";
    for (const auto& [key, value] : sessionLines_) text += key + " = " + value + "\n";
    const platform::IniParseResult ini = platform::ParseMachineIni(text);
    ASSERT_TRUE(ini.ok) << ini.error;
    ASSERT_EQ(ini.sections.size(), 1u);
    const platform::FactSectionResult result = platform::ReadFactSection(ini.sections[0], machine_);
    ASSERT_TRUE(result.known);
    ASSERT_EQ(result.error, "");
  }

  platform::SnapshotMachine machine_;
  std::map<std::string, std::string> sessionLines_;
};

const Implementation kSnapshot{"Snapshot", [] { return std::make_unique<SnapshotUnderTest>(); }};

}  // namespace

RUNVANE_INSTANTIATE_MACHINE_CONTRACT(Snapshot, kSnapshot);

}  // namespace runvane::contract
