// Files for tests: a fresh folder of the running test's own, and a whole file
// read back. Header only, portable: the core tests use it on the host and
// under Wine alike.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace runvane::testing {

// An empty folder under the temporary folder, named by the running test
// ("Suite.Name"), `part` and a token drawn once per process, so that two
// processes (ctest's parallel runs, another checkout's tests) never share one:
//   /tmp/runvane-test-5f3a9c21/RunvaneScan.Diff-diff
inline std::filesystem::path FreshTestFolder(const std::string& part = "") {
  static const std::string token = [] {
    std::random_device random;
    std::ostringstream hex;
    hex << std::hex << random() << random();
    return hex.str();
  }();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-a-test";
  for (char& c : name) {
    if (c == '/') c = '_';  // parameterised tests: "Suite/Case.Name/0"
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("runvane-test-" + token) / (part.empty() ? name : name + "-" + part);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace runvane::testing
