// The built runvane-service as the tests run it: a private folder for its
// configuration, started on a free port of 127.0.0.1, its request log read
// back and its peak memory read from /proc.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace runvane::test_support {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A folder of this test's own (tests run in parallel, other checkouts'
// tests too), removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "runvane-service-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return path_ / name;
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

struct StartedService {
  std::unique_ptr<ChildProcess> process;
  int port = -1;
  std::string failure;  // why it did not come up
};

inline StartedService StartService(const std::string& listen, const fs::path& config) {
  StartedService s;
  s.process = std::make_unique<ChildProcess>(
      std::vector<std::string>{RUNVANE_SERVICE_EXE, "--listen", listen, "--config", config.string()});
  const auto line = s.process->ReadLine(10s);
  constexpr std::string_view kListening = "runvane-service: listening on ";
  if (!line || !line->starts_with(kListening)) {
    s.failure = "no listening line; stderr: " + s.process->Stderr();
    return s;
  }
  s.port = std::stoi(line->substr(line->rfind(':') + 1));
  return s;
}

// "2025-03-01T09:30:00Z 127.0.0.1 GET /?ver 200 5" without its time, which
// must be there in that form; sorted, as connections may be answered in any
// order.
inline std::vector<std::string> LogEntries(const std::string& log) {
  static const std::regex kStamp(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ )");
  std::vector<std::string> entries;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::smatch stamp;
    EXPECT_TRUE(std::regex_search(line, stamp, kStamp)) << line;
    entries.push_back(stamp.empty() ? line : stamp.suffix().str());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A line of /proc/PID/status in kB ("VmHWM", the peak resident size); -1
// when it cannot be read.
inline long StatusKb(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

}  // namespace runvane::test_support
