// runvane_scan_worklist --machine DIR: the registry and file work a scan of
// the machine needs, each distinct read once, grouped by key in the order
// the scan first asks. The floor program replays it on a live machine.
//
//   K 0 SOFTWARE\Microsoft\...      open a key (0 HKLM, 1 HKCU)
//   S                               list its subkeys
//   N                               list its value names
//   V DisplayName                   read one of its values
//   F C:\Windows\SysNative\d3d12.dll  probe a file
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/forwarding_machine.h"
#include "platform/snapshot/snapshot_machine.h"
#include "scan/scan.h"

namespace {

using namespace runvane::platform;

struct KeyWork {
  int root;
  std::string path;
  std::vector<std::string> ops;
};

// Records what the scan asks, per key, through the readers it opens.
class RecordingMachine final : public ForwardingMachine {
 public:
  explicit RecordingMachine(const Machine& inner) : ForwardingMachine(inner) {}
  mutable std::vector<KeyWork> keys;
  mutable std::vector<std::string> files;

  std::unique_ptr<RegKeyReader> OpenKey(RegRoot r, std::string_view p) const override;
  std::optional<std::uint64_t> FileLength(std::string_view p) const override {
    files.emplace_back(p);
    return ForwardingMachine::FileLength(p);
  }
  bool IsFile(std::string_view p) const override {
    files.emplace_back(p);
    return ForwardingMachine::IsFile(p);
  }
};

class RecordingReader final : public RegKeyReader {
 public:
  RecordingReader(std::unique_ptr<RegKeyReader> inner, std::vector<KeyWork>& keys, std::size_t index)
      : inner_(std::move(inner)), keys_(keys), index_(index) {}
  std::optional<RegValue> QueryValue(std::string_view name) const override {
    keys_[index_].ops.push_back("V " + std::string(name));
    return inner_->QueryValue(name);
  }
  std::vector<std::string> SubKeyNames() const override {
    keys_[index_].ops.push_back("S");
    return inner_->SubKeyNames();
  }
  std::vector<std::string> ValueNames() const override {
    keys_[index_].ops.push_back("N");
    return inner_->ValueNames();
  }

 private:
  std::unique_ptr<RegKeyReader> inner_;
  std::vector<KeyWork>& keys_;
  std::size_t index_;
};

std::unique_ptr<RegKeyReader> RecordingMachine::OpenKey(RegRoot r, std::string_view p) const {
  keys.push_back({r == RegRoot::LocalMachine ? 0 : 1, std::string(p), {}});
  return std::make_unique<RecordingReader>(ForwardingMachine::OpenKey(r, p), keys, keys.size() - 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--machine") {
    std::fputs("usage: runvane_scan_worklist --machine DIR\n", stderr);
    return 2;
  }
  SnapshotMachine snapshot;
  const auto loaded = LoadSnapshot(argv[2], snapshot);
  if (!loaded.ok) {
    std::fprintf(stderr, "runvane_scan_worklist: %s\n", loaded.error.c_str());
    return 2;
  }
  const RecordingMachine recording(snapshot);
  runvane::ScanLists lists([](std::string_view a, std::string_view b) { return a.compare(b); });
  runvane::RunScan(recording, lists);
  for (const KeyWork& key : recording.keys) {
    std::printf("K %d %s\n", key.root, key.path.c_str());
    for (const std::string& op : key.ops) std::printf("%s\n", op.c_str());
  }
  for (const std::string& file : recording.files) std::printf("F %s\n", file.c_str());
  return 0;
}
