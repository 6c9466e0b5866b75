// The machine contract (tests/contract) run against the hive machine. What a
// case lays down goes into an in-memory registry and a list of files; the
// first read writes them as an offline installation (hive files through
// hivex, the files on disk) and opens it as runvane-scan --windows-root does.
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "common/text.h"
#include "hive_builder.h"
#include "machine_contract.h"
#include "platform/hive/windows_root.h"
#include "platform/snapshot/snapshot_machine.h"
#include "windows_root_layout.h"

namespace runvane::contract {
namespace {

namespace fs = std::filesystem;
using platform::RegRoot;

constexpr const char* kComputerName = "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName";
constexpr const char* kEnvironment = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

class HiveUnderTest final : public MachineUnderTest {
 public:
  HiveUnderTest() {
    static std::atomic<int> count{0};
    dir_ = fs::temp_directory_path() /
           ("runvane-hive-contract-" + std::to_string(getpid()) + "-" + std::to_string(count++));
    fs::remove_all(dir_);
    // Windows keeps which control set is current; the computer name is in it.
    store_.SetValue(RegRoot::LocalMachine, "SYSTEM\\Select", "Current", {platform::kRegDword, {1, 0, 0, 0}});
  }
  ~HiveUnderTest() override {
    opened_ = {};
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  const platform::Machine& Machine() const override {
    if (!opened_.machine) Open();
    if (opened_.machine) return *opened_.machine;
    static const platform::SnapshotMachine nothing;  // the failure is reported; the case reads an empty machine
    return nothing;
  }

  std::string ScratchKey() const override { return "SOFTWARE\\RunvaneContract"; }
  void CreateKey(RegRoot root, const std::string& path) override {
    store_.CreateKey(root, path);
    opened_ = {};
  }
  void SetValue(RegRoot root, const std::string& path, const std::string& name,
                const platform::RegValue& value) override {
    store_.SetValue(root, path, name, value);
    opened_ = {};
  }

  std::string ScratchFolder() const override { return "C:\\Windows\\Temp\\runvane-contract\\"; }
  void MakeFile(const std::string& path, std::string_view bytes) override {
    layout_.files.emplace_back(path, std::string(bytes));
    opened_ = {};
  }
  void MakeFolder(const std::string& path) override {
    layout_.folders.push_back(path);
    opened_ = {};
  }

  // The computer name is a SYSTEM hive value; the user's name is the name of
  // the profile folder NTUSER.DAT is read from.
  void SetEnvironment(const std::string& name, const std::optional<std::string>& value) override {
    if (name == "COMPUTERNAME") {
      if (value) {
        auto bytes = Utf16ToLeBytes(Utf8ToUtf16(*value));
        bytes.insert(bytes.end(), {0, 0});
        store_.SetValue(RegRoot::LocalMachine, kComputerName, "ComputerName", {platform::kRegSz, bytes});
      } else {
        store_.DeleteValue(RegRoot::LocalMachine, kComputerName, "ComputerName");
      }
    } else {
      ASSERT_EQ(name, "USERNAME") << "an offline installation describes no variable " << name;
      userName_ = value;
    }
    opened_ = {};
  }

  // An installation at rest has no session whose rights could be asked.
  std::optional<bool> SetAdmin(std::optional<bool>) override { return std::nullopt; }

  // Windows keeps the processor it runs on in the system environment.
  std::optional<std::uint16_t> SetNativeMachine(std::optional<std::uint16_t> wanted) override {
    const char* text = wanted == platform::kMachineArm64 ? "ARM64"
                       : wanted == platform::kMachineX64 ? "AMD64"
                       : wanted == platform::kMachineX86 ? "x86"
                                                         : nullptr;
    if (text != nullptr) {
      auto bytes = Utf16ToLeBytes(Utf8ToUtf16(text));
      bytes.insert(bytes.end(), {0, 0});
      store_.SetValue(RegRoot::LocalMachine, kEnvironment, "PROCESSOR_ARCHITECTURE", {platform::kRegSz, bytes});
    } else {
      store_.DeleteValue(RegRoot::LocalMachine, kEnvironment, "PROCESSOR_ARCHITECTURE");
    }
    opened_ = {};
    return text != nullptr ? wanted : std::nullopt;
  }

 private:
  void Open() const {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    hivetest::WindowsRootLayout layout = layout_;
    platform::OfflineWindowsOptions options;
    options.windowsRoot = (dir_ / "root").string();
    if (userName_ && !userName_->empty()) {
      layout.userName = userName_;
    } else {
      // No profile to name the user: NTUSER.DAT is named on its own.
      options.userHive = (dir_ / "NTUSER.DAT").string();
      std::string error;
      ASSERT_TRUE(hivetest::WriteHive(store_, RegRoot::CurrentUser, "", options.userHive, error)) << error;
    }
    std::string error;
    ASSERT_TRUE(hivetest::WriteWindowsRoot(store_, layout, dir_ / "root", error)) << error;
    opened_ = platform::LoadWindowsRoot(options);
    ASSERT_TRUE(opened_.machine) << opened_.error;
  }

  fs::path dir_;
  platform::RegistryStore store_;
  hivetest::WindowsRootLayout layout_;
  std::optional<std::string> userName_;
  mutable platform::OfflineWindows opened_;
};

const Implementation kHive{"Hive", [] { return std::make_unique<HiveUnderTest>(); }};

}  // namespace

RUNVANE_INSTANTIATE_MACHINE_CONTRACT(Hive, kHive);

}  // namespace runvane::contract
