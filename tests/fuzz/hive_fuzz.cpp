// libFuzzer target: any bytes as a SOFTWARE hive (scripts/fuzz.sh), opened
// as runvane-scan --hive software=FILE opens it, then every key and value
// read through the machine interface and the registry operations the
// detectors use. The bytes go to an in-memory file, as hivex opens a path.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/hive/windows_root.h"
#include "platform/registry.h"

namespace {

using namespace runvane::platform;

// A hive may link a key below itself; the walk stops at a depth and a count
// no real hive reaches in the keys a scan reads.
constexpr int kMaxDepth = 24;
constexpr int kMaxKeys = 20000;

void Walk(const Machine& m, RegRoot root, const std::string& path, int depth, int& keys) {
  if (depth > kMaxDepth || ++keys > kMaxKeys) return;
  for (const auto& name : m.ValueNames(root, path)) {
    m.QueryValue(root, path, name);
    RegReadString(m, root, path, name, "");
    RegReadDword(m, root, path, name);
    RegReadMultiString(m, root, path, name, "");
  }
  m.QueryValue(root, path, "");
  for (const auto& sub : m.SubKeyNames(root, path)) Walk(m, root, path + "\\" + sub, depth + 1, keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("hive", 0);
  if (fd < 0) return 0;
  for (std::size_t at = 0; at < size;) {
    const ssize_t n = write(fd, data + at, size - at);
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
  OfflineWindowsOptions options;
  options.softwareHive = "/proc/self/fd/" + std::to_string(fd);
  const OfflineWindows offline = LoadWindowsRoot(options);
  if (offline.machine) {
    const Machine& m = *offline.machine;
    m.IsWow64();
    m.QueryOsVersion();
    m.WindowsDirectory();
    m.Session();
    m.Locale();
    m.IsFile("C:\\Windows\\System32\\msvcrt.dll");
    int keys = 0;
    Walk(m, RegRoot::LocalMachine, "SOFTWARE", 0, keys);
    offline.fault();
  } else if (offline.error.empty()) {
    __builtin_trap();  // a refused hive always says why
  }
  close(fd);
  return 0;
}
